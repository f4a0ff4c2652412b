// The library installed as a host integrator installs it, with the host
// program, the library's folder and the current directory three different
// folders whose names hold spaces and non-ASCII letters. The host program
// is ufhost, copied into the host's folder (the loader looks in the folder
// of the process's program, so it must not run from the built files, which
// hold a brennic-1-0.dll). Each row places the locale library, perhaps
// plants a foreign brennic-1-0.dll in the current directory, and loads the
// library with one of the three load calls.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "expected_lines.h"
#include "installed_files.h"
#include "unicode_text.h"

namespace {

namespace fs = std::filesystem;

static_assert(sizeof(wchar_t) == 2, "Windows wide text is 16-bit");

constexpr const char* kHostProgram = "ufhost.exe";
constexpr const char* kForeignMarker = "brennic-1-0.dll.ran";
constexpr const char kDescription[] = "   description: ";

enum class LocaleLibrary { InHostFolder, BesideLibrary, Nowhere };

enum class Outcome {
  Lines,       // the stand-in's lines: English at start-up, German for 1031
  ForeignRuns, // the foreign library is loaded and its code runs: no lines
  NotFound,    // the load fails with error 126
};

struct Installation {
  const char* name;
  LocaleLibrary localeLibrary;
  bool foreignInCurrentDirectory;
  const char* loadCall;
  Outcome outcome;
};

void PrintTo(const Installation& installation, std::ostream* out) { *out << installation.name; }

struct HostRun {
  DWORD exitCode = 0;
  std::string output; // standard output and error
};

std::wstring Quoted(const std::wstring& argument) { return L"\"" + argument + L"\""; }

// Runs the host program with `arguments` in `directory`, collecting what it
// prints.
HostRun RunHost(const fs::path& program, const std::vector<std::wstring>& arguments,
                const fs::path& directory) {
  HostRun run;
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) {
    ADD_FAILURE() << "CreatePipe: error " << GetLastError();
    return run;
  }
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  std::wstring commandLine = Quoted(program.wstring());
  for (const std::wstring& argument : arguments) {
    commandLine += L" " + Quoted(argument);
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = writeEnd;
  startup.hStdError = writeEnd;
  PROCESS_INFORMATION process{};
  // Under Wine a process now and then fails to start with error 1359
  // before any of its code runs; that alone is tried once more.
  BOOL started = FALSE;
  DWORD startError = ERROR_INTERNAL_ERROR;
  for (int attempt = 0; attempt < 2 && !started && startError == ERROR_INTERNAL_ERROR; ++attempt) {
    started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                             directory.c_str(), &startup, &process);
    startError = started ? ERROR_SUCCESS : GetLastError();
  }
  CloseHandle(writeEnd);
  if (started) {
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(readEnd, chunk, sizeof chunk, &got, nullptr) && got > 0) {
      run.output.append(chunk, got);
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  } else {
    ADD_FAILURE() << "CreateProcessW: error " << startError;
  }
  CloseHandle(readEnd);
  return run;
}

// The description lines ufhost lists, in catalog order.
std::vector<std::string> ListedDescriptions(const std::string& output) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while ((at = output.find(kDescription, at)) != std::string::npos) {
    at += sizeof kDescription - 1;
    const std::size_t end = output.find_first_of("\r\n", at);
    lines.push_back(output.substr(at, end - at));
  }
  return lines;
}

// As ufhost lists them: UTF-8, without the leading tab.
std::vector<std::string> Listed(const DescriptionLines& lines) {
  std::vector<std::string> listed;
  for (const std::u16string& line : lines) {
    listed.push_back(ToUtf8(line.substr(1)));
  }
  return listed;
}

class LoadingTest : public ::testing::TestWithParam<Installation> {
protected:
  LoadingTest()
      : host_(scratch_.Path() / "Host Programme"),
        library_(scratch_.Path() / fs::u8path(u8"Plug-ins Übersicht")),
        work_(scratch_.Path() / fs::u8path(u8"Arbeitsverzeichnis ü")) {
    for (const fs::path& folder : {host_, library_, work_}) {
      fs::create_directories(folder);
    }
    fs::copy_file(BuiltFolder() / kHostProgram, host_ / kHostProgram);
    fs::copy_file(BuiltFolder() / kLibraryFile, library_ / kLibraryFile);
    fs::copy_file(BuiltFolder() / kGermanModuleFile, library_ / kGermanModuleFile);
    const Installation& installation = GetParam();
    if (installation.localeLibrary != LocaleLibrary::Nowhere) {
      const fs::path& folder = installation.localeLibrary == LocaleLibrary::InHostFolder ? host_ : library_;
      fs::copy_file(BuiltFolder() / kLocaleLibraryFile, folder / kLocaleLibraryFile);
    }
    if (installation.foreignInCurrentDirectory) {
      fs::copy_file(BuiltFolder() / "foreign" / kLocaleLibraryFile, work_ / kLocaleLibraryFile);
    }
  }

  // ufhost lists the catalog with the library loaded by the row's call.
  HostRun ListCatalog(const std::vector<std::wstring>& more) const {
    std::vector<std::wstring> arguments = {L"--load", fs::u8path(GetParam().loadCall).wstring(), L"--library",
                                           (library_ / kLibraryFile).wstring()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return RunHost(host_ / kHostProgram, arguments, work_);
  }

  bool ForeignRan() const { return fs::exists(work_ / kForeignMarker); }

  ScratchFolder scratch_;
  fs::path host_;
  fs::path library_;
  fs::path work_;
};

TEST_P(LoadingTest, TheLoadCallDecidesWhichLocaleLibraryRuns) {
  const HostRun atStartUp = ListCatalog({});
  const HostRun german = ListCatalog({L"--locale", L"1031"});
  switch (GetParam().outcome) {
  case Outcome::Lines:
    EXPECT_EQ(atStartUp.exitCode, 0u) << atStartUp.output;
    EXPECT_EQ(ListedDescriptions(atStartUp.output), Listed(kEnglishLines)) << atStartUp.output;
    EXPECT_EQ(german.exitCode, 0u) << german.output;
    EXPECT_EQ(ListedDescriptions(german.output), Listed(kGermanLines)) << german.output;
    EXPECT_FALSE(ForeignRan());
    break;
  case Outcome::ForeignRuns:
    EXPECT_EQ(atStartUp.exitCode, 0u) << atStartUp.output;
    EXPECT_EQ(ListedDescriptions(atStartUp.output), std::vector<std::string>(kEnglishLines.size()))
        << atStartUp.output;
    EXPECT_TRUE(ForeignRan());
    break;
  case Outcome::NotFound:
    for (const HostRun& run : {atStartUp, german}) {
      EXPECT_EQ(run.exitCode, 2u) << run.output;
      EXPECT_NE(run.output.find("Windows error 126"), std::string::npos) << run.output;
    }
    EXPECT_FALSE(ForeignRan());
    break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Installations, LoadingTest,
    ::testing::Values(
        // As in a real installation: the host's own locale library beside
        // the host program, which every call searches before the current
        // directory.
        Installation{"InHostFolderPlain", LocaleLibrary::InHostFolder, false, "plain", Outcome::Lines},
        Installation{"InHostFolderPlainForeignPlanted", LocaleLibrary::InHostFolder, true, "plain",
                     Outcome::Lines},
        Installation{"InHostFolderDllDirForeignPlanted", LocaleLibrary::InHostFolder, true, "dll-dir",
                     Outcome::Lines},
        // The stand-in beside the library: found by the two calls that
        // search the library's folder, first and before the current
        // directory; plain LoadLibraryW does not look there.
        Installation{"BesideLibraryAltered", LocaleLibrary::BesideLibrary, false, "altered", Outcome::Lines},
        Installation{"BesideLibraryDllDir", LocaleLibrary::BesideLibrary, false, "dll-dir", Outcome::Lines},
        Installation{"BesideLibraryPlain", LocaleLibrary::BesideLibrary, false, "plain", Outcome::NotFound},
        Installation{"BesideLibraryAlteredForeignPlanted", LocaleLibrary::BesideLibrary, true, "altered",
                     Outcome::Lines},
        Installation{"BesideLibraryDllDirForeignPlanted", LocaleLibrary::BesideLibrary, true, "dll-dir",
                     Outcome::Lines},
        // The danger: where the calls reach the current directory before
        // any genuine locale library, a planted one is loaded and runs.
        Installation{"BesideLibraryPlainForeignPlanted", LocaleLibrary::BesideLibrary, true, "plain",
                     Outcome::ForeignRuns},
        Installation{"NowhereAlteredForeignPlanted", LocaleLibrary::Nowhere, true, "altered",
                     Outcome::ForeignRuns},
        // The DLL-load-folder call never searches the current directory.
        Installation{"NowhereDllDirForeignPlanted", LocaleLibrary::Nowhere, true, "dll-dir",
                     Outcome::NotFound}),
    [](const ::testing::TestParamInfo<Installation>& row) { return row.param.name; });

} // namespace
