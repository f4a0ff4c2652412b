// ufhost: a report engine's view of a user function library. It loads the
// library, starts it, reads its catalog and either lists the functions or
// evaluates formula calls of them, then shuts the library down and unloads
// it.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "about.h"
#include "console.h"
#include "evaluator.h"
#include "formula.h"
#include "host_records.h"
#include "library_loader.h"
#include "package_verification.h"
#include "platform_module.h"
#include "value_format.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFormulaFailed = 1;
constexpr int kExitUsage = 2;
// Shares the value 1 with kExitFormulaFailed. The two cannot be confused within one run, since
// main takes either the --verify path or the library path.
constexpr int kExitNotAsReleased = 1;

const char* const kUsage =
    "usage: ufhost [--library PATH] [--locale-library PATH] [--load CALL] [--locale N]\n"
    "              [--about | FORMULA ... | -]\n"
    "       ufhost --verify\n"
    "\n"
    "Loads a user function library, starts it and reads its catalog.\n"
    "Without a formula, lists the catalog: index, prototype, template and\n"
    "description of each function. With formulas, evaluates each and prints\n"
    "one line per formula, its result or \"error: MESSAGE\"; - reads one\n"
    "formula per line from standard input and prints one line for each line\n"
    "read, an empty one for a blank line.\n"
    "\n"
    "  --library PATH  the library to load, or the folder that holds it (default:\n"
    "                  the one beside ufhost, else the one a folder up, as in a\n"
    "                  package's tools folder)\n"
    "  --locale-library PATH\n"
    "                  load this locale library first, as a host that has its\n"
    "                  own does; the library then uses it\n"
    "  --load CALL     how Windows is asked to load it, which decides where the\n"
    "                  locale library brennic-1-0.dll that it imports is found:\n"
    "    plain         LoadLibraryW(full path), as a typical host does and the\n"
    "                  default: beside the host program (here ufhost), in the\n"
    "                  system folders, in the current directory, on PATH; not\n"
    "                  beside the library\n"
    "    altered       LoadLibraryExW with LOAD_WITH_ALTERED_SEARCH_PATH: beside\n"
    "                  the library first, then as plain but not beside ufhost\n"
    "    dll-dir       LoadLibraryExW with LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR |\n"
    "                  LOAD_LIBRARY_SEARCH_DEFAULT_DIRS: beside the library,\n"
    "                  beside ufhost, in the system folder; never the current\n"
    "                  directory or PATH\n"
    "                  On Linux all three are dlopen, which has one way to load:\n"
    "                  libbrennic-1-0.so is found beside the library.\n"
    "  --locale N      set the product locale N after start-up, e.g. 1031\n"
    "  --about         print the library's path and build, the locale library's\n"
    "                  path and whether it is the package's stand-in, the\n"
    "                  resource module for --locale, and the load call\n"
    "  --verify        check every file of the package whose tools folder holds\n"
    "                  this ufhost against the package's SHA256SUMS.txt: prints\n"
    "                  each file as OK, MISMATCH, MISSING, UNREADABLE or EXTRA\n"
    "                  (there but not listed), then the tally; loads nothing\n"
    "  --help          this text\n"
    "\n"
    "A formula calls a catalog function by name with strings, integers,\n"
    "DateTime literals or other calls as arguments:\n"
    "  DTSToDateTimeW(\"2004/02/29 13:45:07\")\n"
    "  DateTimeToSeconds(DateTime(2453064, 49507))     day number, seconds\n"
    "  DateTimeToDate(DateTime(2004, 2, 29, 13, 45, 7))\n"
    "  DateTime(1582, 10, 15)                          time 00:00:00\n"
    "Strings take the escapes \\\" \\\\ \\t \\n \\r and \\uXXXX. A call without\n"
    "arguments, DTSToDateW(), passes an invocation without argument nodes.\n"
    "\n"
    "Exit status: 0 when every formula was evaluated, 1 when one was not,\n"
    "2 for a bad command line or a library that cannot be used. With --verify:\n"
    "0 when every file is OK, 1 when one is not, 2 when SHA256SUMS.txt cannot\n"
    "be read.\n"
    "\n"
    "The functions, what they give for every kind of text, and their calendar\n"
    "are described in the function reference: docs/functions.md in the\n"
    "sources, functions.html in an installed package.\n";

// The parsed command line. An empty localeLibraryPath makes Run load no locale library, an empty
// libraryPath leaves the search to LocateLibrary, and an unset locale means setProductLocale is
// not called at all, which differs from calling it with 0.
struct Options {
  std::string libraryPath;
  std::string localeLibraryPath;
  LoadCall loadCall = LoadCall::Plain;
  std::optional<int32_t> locale;
  std::vector<std::string> formulas; // "-" stands for standard input
  bool help = false;
  bool about = false;
  bool verify = false;
};

// Base 0 lets strtoll choose the base from the prefix: 1031 and 0x407 give the same locale, while
// 010 is octal and gives 8. The accepted range joins the signed and unsigned 32-bit ranges, so -1
// and 4294967295 both come out as -1.
std::optional<int32_t> ParseLocale(const std::string& text) {
  if (text.empty()) {
    return std::nullopt;
  }
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 0);
  // A character left over after the number rejects the text, and so does text without a number,
  // for which end stays at the start. A number too large for long long is clamped to its limits by
  // strtoll and then fails the range test.
  if (*end != '\0' || value < -2147483648LL || value > 4294967295LL) {
    return std::nullopt;
  }
  // All 32 bits are the library's; values above 0x7FFFFFFF wrap as they
  // would in the host's own 32-bit variable.
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// Fills `options`; on a bad command line returns the message.
std::optional<std::string> ParseOptions(const std::vector<std::string>& arguments, Options& options) {
  // An option with a value takes the next argument by moving i past it, whatever that argument
  // looks like: in "--library --about", --about becomes the path.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--about") {
      options.about = true;
    } else if (argument == "--verify") {
      options.verify = true;
    } else if (argument == "--locale-library") {
      if (!hasValue) {
        return "--locale-library needs a path";
      }
      options.localeLibraryPath = arguments[++i];
    } else if (argument == "--library") {
      if (!hasValue) {
        return "--library needs a path";
      }
      options.libraryPath = arguments[++i];
    } else if (argument == "--load") {
      // hasValue has to be tested first, because ++i would otherwise step past the last argument.
      if (!hasValue || !ParseLoadCall(arguments[++i], options.loadCall)) {
        return "--load needs plain, altered or dll-dir";
      }
    } else if (argument == "--locale") {
      const std::optional<int32_t> locale = hasValue ? ParseLocale(arguments[++i]) : std::nullopt;
      if (!locale) {
        return "--locale needs a 32-bit integer";
      }
      options.locale = locale;
    } else if (argument.size() > 1 && argument[0] == '-' && argument[1] == '-') {
      return "unknown option " + argument;
    } else {
      // A lone - lands here, and so does an argument with a single leading dash other than -h,
      // such as -x. It is kept as a formula and left to the parser to judge.
      options.formulas.push_back(argument);
    }
  }
  // Tested after the loop, so that the order of --about and the formulas on the command line makes
  // no difference.
  if (options.about && !options.formulas.empty()) {
    return "--about takes no formula";
  }
  // Counts the raw arguments, so --verify together with --help, or given twice, is refused as
  // well.
  if (options.verify && arguments.size() > 1) {
    return "--verify takes no other argument";
  }
  return std::nullopt;
}

// Evaluates one formula and prints one line for it: its result, or
// "error: MESSAGE" when it cannot be evaluated. A failure is also reported
// on standard error, naming the formula by `where`.
bool EvaluateAndPrint(const Evaluator& evaluator, const std::string& formula, const std::string& where) {
  std::string message;
  try {
    // The line is complete before any of it is written. An exception from parsing, evaluating or
    // formatting therefore leaves no partial output, and the error line below is the only one for
    // this formula.
    std::cout << FormatOutcome(evaluator.Evaluate(ParseFormula(formula))) + '\n';
    return true;
  } catch (const FormulaError& error) {
    // FormulaError is itself a std::exception, so its handler must stand first; otherwise its
    // message would get the "cannot evaluate" prefix.
    message = error.what();
  } catch (const std::exception& error) {
    message = std::string("cannot evaluate: ") + error.what();
  }
  std::cout << "error: " + message + '\n';
  std::cerr << "ufhost: " << where << ": " << message << '\n';
  return false;
}

// One output line for each input line, in order, so that results can be
// matched to their formulas: a blank line gives an empty line.
bool EvaluateStandardInput(const Evaluator& evaluator) {
  bool allGood = true;
  std::string line;
  for (int number = 1; std::getline(std::cin, line); ++number) {
    // getline removes only the line feed. For input with CR LF endings the carriage return would
    // stay on the formula and keep a blank line from being seen as blank.
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (line.find_first_not_of(" \t") == std::string::npos) {
      std::cout << '\n';
      continue;
    }
    // With &= the call is made for each line; an && behind allGood would skip the lines after the
    // first failure and break the match of output to input lines.
    allGood &= EvaluateAndPrint(evaluator, line, "line " + std::to_string(number));
  }
  return allGood;
}

// Output into a pipe or file goes out a buffer at a time and is flushed at
// exit. Reading from a terminal flushes it first, so a user sees every
// result before typing the next formula; output to a terminal goes out as
// it is written. Standard error flushes standard output first only where
// both may share a terminal.
void ConfigureStandardStreams() {
  // Has to run before the first input or output on the standard streams, since the effect of a
  // later call is up to the implementation.
  std::ios::sync_with_stdio(false);
  // cin is tied to cout by default, which flushes cout before reads. Without a user typing, that
  // would cost needless flushes between formulas.
  if (!IsTerminal(StandardStream::Input)) {
    std::cin.tie(nullptr);
  }
  if (IsTerminal(StandardStream::Output)) {
    std::cout << std::unitbuf;
  } else {
    // cerr is tied to cout by default too. Once untied, a message can appear before results that
    // are still waiting in the buffer of cout.
    std::cerr.tie(nullptr);
  }
}

// An empty catalog is a failure with status 1, also when it is empty because ReadCatalog was given
// a null header.
int ListCatalog(const std::vector<CatalogEntry>& catalog) {
  if (catalog.empty()) {
    std::cerr << "ufhost: the library's catalog holds no functions\n";
    return kExitFormulaFailed;
  }
  std::cout << FormatCatalog(catalog);
  return kExitOk;
}

// Evaluates the formulas in command-line order between one startJob and one endJob, so that they
// share a single job. A formula that fails does not stop those after it, but makes the status 1.
int Evaluate(const UserFunctionLibrary& library, const std::vector<CatalogEntry>& catalog,
             const std::vector<std::string>& formulas) {
  const Evaluator evaluator(catalog, library.callFunction);
  bool allGood = true;
  library.startJob();
  for (const std::string& formula : formulas) {
    // A second - finds standard input already at its end, prints nothing and counts as a success.
    allGood &= formula == "-" ? EvaluateStandardInput(evaluator)
                              : EvaluateAndPrint(evaluator, formula, QuotedFormula(formula));
  }
  library.endJob();
  return allGood ? kExitOk : kExitFormulaFailed;
}

// Takes a loaded library from initialize to terminate and returns the exit status of the process.
// Loading before and unloading after are left to Run.
int UseLibrary(const Options& options, const UserFunctionLibrary& library) {
  library.initialize();
  if (options.locale) {
    library.setProductLocale(*options.locale);
    // A warning goes to standard error only: the run goes on and the exit status stays as it is.
    const std::string warning = MissingModuleWarning(library, *options.locale);
    if (!warning.empty()) {
      std::cerr << "ufhost: " << warning << '\n';
    }
  }
  int status = kExitOk;
  // A std::exception is held here so that terminate is still called before Run unloads the
  // library.
  try {
    if (options.about) {
      std::cout << FormatAbout(library, options.loadCall, options.locale);
    } else {
      // Read after the locale is set: a locale change replaces the
      // catalog's description copies.
      const std::vector<CatalogEntry> catalog = ReadCatalog(library.getFunctionDefinitions());
      // Listing the catalog opens no job; only evaluation calls startJob and endJob.
      status = options.formulas.empty() ? ListCatalog(catalog) : Evaluate(library, catalog, options.formulas);
    }
  } catch (const std::exception& failure) {
    std::cerr << "ufhost: " << failure.what() << '\n';
    status = kExitFormulaFailed;
  }
  library.terminate();
  return status;
}

// The package folder is the one above tools/, which holds ufhost.
int VerifyOwnPackage() {
  // Works on the text of the path alone: /pkg/tools/ becomes /pkg/tools/.. and then /pkg/.
  // Symbolic links are not resolved.
  const std::filesystem::path folder =
      (std::filesystem::u8path(ExecutableFolder()) / "..").lexically_normal();
  std::string error;
  const std::optional<std::vector<FileVerdict>> verdicts = VerifyPackage(folder, error);
  if (!verdicts) {
    std::cerr << "ufhost: " << error << '\n';
    return kExitUsage;
  }
  std::cout << FormatVerdicts(*verdicts);
  return AllOk(*verdicts) ? kExitOk : kExitNotAsReleased;
}

// Loads the optional locale library first, then the user function library, and releases them in
// reverse order. The early returns come before anything has been loaded, so they have nothing to
// release.
int Run(const Options& options) {
  std::string error;
  const std::string path = LocateLibrary(options.libraryPath, error);
  if (path.empty()) {
    std::cerr << "ufhost: " << error << '\n';
    return kExitUsage;
  }
  void* localeLibrary = nullptr;
  if (!options.localeLibraryPath.empty()) {
    localeLibrary = LoadLocaleLibrary(options.localeLibraryPath, error);
    if (localeLibrary == nullptr) {
      std::cerr << "ufhost: " << error << '\n';
      return kExitUsage;
    }
  }
  UserFunctionLibrary library;
  // Stands unless the load succeeds and UseLibrary replaces it, so a failed load ends with status
  // 2.
  int status = kExitUsage;
  if (LoadUserFunctionLibrary(path, options.loadCall, library, error)) {
    status = UseLibrary(options, library);
    UnloadUserFunctionLibrary(library);
  } else {
    std::cerr << "ufhost: " << error << '\n';
  }
  // Comes after the unloading of the user function library, whose import may be bound to this
  // module. A failed load of that library passes through here too.
  UnloadLocaleLibrary(localeLibrary);
  return status;
}

} // namespace

// The streams are set up before the arguments are parsed, because even a bad command line writes
// to them.
int main(int argc, char** argv) {
  PrepareConsole();
  ConfigureStandardStreams();
  Options options;
  if (const std::optional<std::string> problem = ParseOptions(ProgramArguments(argc, argv), options)) {
    std::cerr << "ufhost: " << *problem << "\n" << kUsage;
    return kExitUsage;
  }
  // Reached only when the whole command line was accepted, so --help beside an unknown option
  // still gives the message and status 2. Beside --about or formulas, help wins and nothing is
  // loaded.
  if (options.help) {
    std::cout << kUsage;
    return kExitOk;
  }
  return options.verify ? VerifyOwnPackage() : Run(options);
}
