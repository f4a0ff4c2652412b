/*
 * Wraps the Win32 loader for the host: it opens modules, looks up symbols, reports paths and reads
 * version facts. OpenModule makes the path absolute, picks the load call and turns a failure into
 * readable text; the HMODULE it returns travels as a void* through the other functions until
 * CloseModule. BuildFacts goes from the module back to its file's path and reads the version
 * resource from there.
 */
#include <windows.h>

#include <cstring>
#include <cwchar>
#include <vector>

#include "library_loader.h"
#include "platform_module.h"
#include "wide_text_win32.h"

const char* const kDefaultLibraryFileName = "dtstring.dll";
const char* const kLocaleLibraryFileName = "brennic-1-0.dll";
const char* const kResourceModuleEnding = ".dll";

namespace {

// The full path: a host names the file it means, and a relative name
// would send the loader down its search path for the library itself.
std::wstring FullPath(const std::string& path) {
  const std::wstring wide = WideText(path);
  std::vector<wchar_t> full(MAX_PATH * 4);
  const DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  // On success the length excludes the terminator; for a buffer that is too small it is the size
  // needed. So with 1040 units a path of up to 1039 is used, and a longer one falls back to the
  // text as given.
  return length > 0 && length < full.size() ? std::wstring(full.data(), length) : wide;
}

// Both LoadLibraryExW variants take the library's own folder from the path, so they depend on
// FullPath having run first.
HMODULE Load(const std::wstring& path, LoadCall call) {
  switch (call) {
  case LoadCall::Plain:
    return LoadLibraryW(path.c_str());
  case LoadCall::AlteredSearchPath:
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  case LoadCall::DllLoadDirectory:
    return LoadLibraryExW(path.c_str(), nullptr,
                          LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  }
  return nullptr;
}

// "Windows error 126: The specified module could not be found.", and for
// that error on a file that exists, which module is missing.
std::string LoadError(DWORD code, const std::wstring& path) {
  std::string message = "Windows error " + std::to_string(code);
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system writes the address of its own buffer into `text`, hence the
  // cast. IGNORE_INSERTS is needed because no arguments are passed for placeholders such as %1.
  const DWORD units = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                         FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (units > 0) {
    std::string reason = NarrowText(text);
    // System messages end in a line break. If nothing but blanks is left, npos + 1 wraps to 0 and
    // the whole text is erased.
    reason.erase(reason.find_last_not_of(" \r\n") + 1);
    message += ": " + reason;
  }
  // LocalFree accepts null, which `text` still is when no message was found.
  LocalFree(text);
  // Windows gives this same code for a missing file and for a missing import; the file's existence
  // tells them apart.
  if (code == ERROR_MOD_NOT_FOUND && GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
    message += " The library is there, so a module it imports is missing: the locale library "
               "brennic-1-0.dll is in none of the folders that this load call searches (see --load)";
  }
  return message;
}

} // namespace

void* OpenModule(const std::string& path, LoadCall call, std::string& error) {
  const std::wstring full = FullPath(path);
  HMODULE module = Load(full, call);
  if (module == nullptr) {
    // The error code must be fetched before another Windows call can replace it.
    error = LoadError(GetLastError(), full);
  }
  return reinterpret_cast<void*>(module);
}

void* FindModuleSymbol(void* module, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void CloseModule(void* module) { FreeLibrary(static_cast<HMODULE>(module)); }

std::string ModulePath(void* module) {
  std::vector<wchar_t> path(MAX_PATH * 4);
  const DWORD length =
      GetModuleFileNameW(static_cast<HMODULE>(module), path.data(), static_cast<DWORD>(path.size()));
  // A path that does not fit is cut and the buffer size returned, so that case yields empty
  // instead of a truncated path.
  return length == 0 || length >= path.size() ? std::string() : NarrowText(path.data());
}

std::string ExecutableFolder() {
  // A null module stands for the running executable.
  const std::string path = ModulePath(nullptr);
  return path.empty() ? ".\\" : path.substr(0, path.find_last_of("\\/") + 1);
}

std::string LoadedModulePath(const char* fileName) {
  // GetModuleHandleW adds no reference, so there is nothing to free here.
  HMODULE module = GetModuleHandleW(WideText(fileName).c_str());
  return module != nullptr ? ModulePath(module) : std::string();
}

namespace {

// One string of the version resource's first language, or empty.
std::string VersionString(const std::vector<unsigned char>& block, const wchar_t* name) {
  struct Translation {
    WORD language;
    WORD codePage;
  };
  void* translations = nullptr;
  UINT size = 0;
  // For this binary value `size` counts bytes, and one whole language and code page pair must be
  // present.
  if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &translations, &size) ||
      size < sizeof(Translation)) {
    return std::string();
  }
  Translation first;
  std::memcpy(&first, translations, sizeof first);
  wchar_t key[64];
  // Language 0x0409 with code page 0x04b0 gives the table name 040904b0; both need four digits,
  // zeros included.
  swprintf(key, sizeof key / sizeof key[0], L"\\StringFileInfo\\%04x%04x\\%ls", first.language,
           first.codePage, name);
  void* value = nullptr;
  UINT units = 0;
  if (!VerQueryValueW(block.data(), key, &value, &units) || units == 0) {
    return std::string();
  }
  // `value` points into `block`, so the text is converted while the block is alive and is never
  // freed by itself.
  return NarrowText(static_cast<const wchar_t*>(value));
}

} // namespace

FactLines BuildFacts(void* module) {
  const std::wstring path = WideText(ModulePath(module));
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  std::vector<unsigned char> block(size);
  // A size of 0 ends the test before the empty block is used.
  if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, block.data())) {
    return {{"file version", "none: the file has no version resource"}};
  }
  const std::string version = VersionString(block, L"FileVersion");
  const std::string commit = VersionString(block, L"SourceRevision");
  const std::string buildDate = VersionString(block, L"BuildDate");
  const std::string none = "none in its version resource";
  return {{"file version", version.empty() ? none : version},
          {"commit", commit.empty() ? none : commit},
          {"BuildDate", buildDate.empty() ? none : buildDate}};
}

// Keep these texts in step with the calls in Load.
std::string LoadCallText(LoadCall call) {
  switch (call) {
  case LoadCall::Plain:
    return "plain: LoadLibraryW(full path)";
  case LoadCall::AlteredSearchPath:
    return "altered: LoadLibraryExW(full path, NULL, LOAD_WITH_ALTERED_SEARCH_PATH)";
  case LoadCall::DllLoadDirectory:
    return "dll-dir: LoadLibraryExW(full path, NULL, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | "
           "LOAD_LIBRARY_SEARCH_DEFAULT_DIRS)";
  }
  return std::string();
}
