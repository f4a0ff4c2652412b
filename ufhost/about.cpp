/*
 * Gathers where a loaded library, its locale library and its resource module come from into
 * labelled lines, and warns when a locale's module is absent. FormatAbout and MissingModuleWarning
 * both take the library's folder from ModulePath and search it with FindResourceModule, so the two
 * agree on what is missing. Paths travel as UTF-8 strings and become filesystem paths through
 * u8path. Nothing is kept between calls: the files are looked up again each time.
 */
#include "about.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "locale_library/module_choice.h"
#include "platform_module.h"

namespace {

// Relies on C++17, where u8string() gives a std::string; from C++20 on it gives a std::u8string.
std::string FolderOf(const std::string& path) {
  return std::filesystem::u8path(path).parent_path().u8string();
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    text += (text.empty() ? "" : " or ") + name;
  }
  return text;
}

// A file that cannot be opened reads as empty, which StandInVerdict has to rule out.
std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The stand-in of the package this ufhost comes with: the copy in the
// package's locale-library/, one folder up from tools/. Any other file of
// that name (beside ufhost, or in the folder of a host that ufhost was
// copied into) may be the host's own and proves nothing.
std::filesystem::path ShippedStandIn() {
  const std::filesystem::path candidate =
      (std::filesystem::u8path(ExecutableFolder()) / ".." / "locale-library" / kLocaleLibraryFileName)
          .lexically_normal();
  // The error code overload turns a path that cannot be examined into false instead of an
  // exception, and the empty path then means that there is none.
  std::error_code ignored;
  return std::filesystem::is_regular_file(candidate, ignored) ? candidate : std::filesystem::path();
}

// Whether the loaded locale library is a copy of the package's stand-in,
// byte for byte.
std::string StandInVerdict(const std::string& loaded) {
  const std::filesystem::path shipped = ShippedStandIn();
  if (shipped.empty()) {
    return "cannot tell: no locale-library" + std::string(1, std::filesystem::path::preferred_separator) +
           kLocaleLibraryFileName + " of the package one folder above this ufhost to compare with";
  }
  const std::string bytes = FileBytes(std::filesystem::u8path(loaded));
  // Two unreadable files would both read as empty and compare equal, so the loaded one must have
  // bytes before a match counts.
  return !bytes.empty() && bytes == FileBytes(shipped)
             ? "yes, the package's stand-in (the same bytes as " + shipped.u8string() + ")"
             : "no, not the package's stand-in (it differs from " + shipped.u8string() + ")";
}

std::string MissingModuleText(const ResourceModuleSearch& search, int32_t locale) {
  return "no resource module for locale " + std::to_string(locale) + " (" + Joined(search.tried) +
         ") beside the library: the description lines are the library's English";
}

std::string ModuleLine(const UserFunctionLibrary& library, std::optional<int32_t> locale) {
  if (!locale) {
    return "none asked (no --locale): the description lines are the library's English";
  }
  const ResourceModuleSearch search = FindResourceModule(FolderOf(ModulePath(library.module)), *locale);
  // Comes before the test of chosen, which is empty in this case too and would report a missing
  // module with no names.
  if (search.tried.empty()) {
    return "none for locale 0: the description lines are the library's English";
  }
  if (search.chosen.empty()) {
    return "none found: " + MissingModuleText(search, *locale);
  }
  return std::filesystem::u8path(search.chosen).filename().u8string() + " (" + search.chosen + ")";
}

} // namespace

// A locale of 66567 is 65536 + 1031 and so is searched as 1031.
ResourceModuleSearch FindResourceModule(const std::string& libraryFolder, int32_t locale) {
  ResourceModuleSearch search;
  // The library hands the locale library the low 16 bits of the locale.
  const ModuleChoices choices = ChooseModules(static_cast<uint16_t>(locale));
  for (int i = 0; i < choices.count; ++i) {
    const std::string name = "mirzel" + std::to_string(choices.locales[i]) + kResourceModuleEnding;
    search.tried.push_back(name);
    const std::filesystem::path path = std::filesystem::u8path(libraryFolder) / name;
    std::error_code ignored;
    // The loop goes on after a hit so that tried holds all candidates, while the first file found,
    // the best one, stays chosen.
    if (search.chosen.empty() && std::filesystem::is_regular_file(path, ignored)) {
      search.chosen = path.u8string();
    }
  }
  return search;
}

std::string FormatAbout(const UserFunctionLibrary& library, LoadCall call, std::optional<int32_t> locale) {
  FactLines lines = {{"library", ModulePath(library.module)}};
  for (const auto& fact : BuildFacts(library.module)) {
    lines.push_back(fact);
  }
  const std::string localeLibrary = LoadedModulePath(kLocaleLibraryFileName);
  lines.push_back({"locale library", localeLibrary.empty() ? std::string("none loaded") : localeLibrary});
  // The verdict compares files, so it needs the path of a loaded one.
  if (!localeLibrary.empty()) {
    lines.push_back({"stand-in", StandInVerdict(localeLibrary)});
  }
  lines.push_back({"product locale", locale ? std::to_string(*locale) : std::string("none set")});
  lines.push_back({"resource module", ModuleLine(library, locale)});
  lines.push_back({"load call", LoadCallText(call)});
  std::string text;
  for (const auto& [label, value] : lines) {
    text += label + ": " + value + '\n';
  }
  return text;
}

std::string MissingModuleWarning(const UserFunctionLibrary& library, int32_t locale) {
  const ResourceModuleSearch search = FindResourceModule(FolderOf(ModulePath(library.module)), locale);
  return search.tried.empty() || !search.chosen.empty() ? std::string() : MissingModuleText(search, locale);
}
