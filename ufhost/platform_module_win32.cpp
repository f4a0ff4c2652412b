#include <windows.h>

#include <vector>

#include "library_loader.h"
#include "platform_module.h"
#include "wide_text_win32.h"

const char* const kDefaultLibraryFileName = "dtstring.dll";
const char* const kLocaleLibraryFileName = "brennic-1-0.dll";

namespace {

// The full path: a host names the file it means, and a relative name
// would send the loader down its search path for the library itself.
std::wstring FullPath(const std::string& path) {
  const std::wstring wide = WideText(path);
  std::vector<wchar_t> full(MAX_PATH * 4);
  const DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  return length > 0 && length < full.size() ? std::wstring(full.data(), length) : wide;
}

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
  const DWORD units = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                         FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (units > 0) {
    std::string reason = NarrowText(text);
    reason.erase(reason.find_last_not_of(" \r\n") + 1);
    message += ": " + reason;
  }
  LocalFree(text);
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
    error = LoadError(GetLastError(), full);
  }
  return reinterpret_cast<void*>(module);
}

void* FindModuleSymbol(void* module, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void CloseModule(void* module) { FreeLibrary(static_cast<HMODULE>(module)); }

std::string ExecutableFolder() {
  std::vector<wchar_t> path(MAX_PATH * 4);
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  if (length == 0 || length >= path.size()) {
    return ".\\";
  }
  std::string folder = NarrowText(path.data());
  return folder.substr(0, folder.find_last_of("\\/") + 1);
}
