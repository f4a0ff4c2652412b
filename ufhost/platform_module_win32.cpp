#include <windows.h>

#include <vector>

#include "library_loader.h"
#include "platform_module.h"
#include "wide_text_win32.h"

const char* const kDefaultLibraryFileName = "dtstring.dll";

void* OpenModule(const std::string& path, std::string& error) {
  // The full path, so that the library's own imports (the locale library)
  // are found in its folder first.
  const std::wstring wide = WideText(path);
  std::vector<wchar_t> full(MAX_PATH * 4);
  const DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  const wchar_t* name = (length > 0 && length < full.size()) ? full.data() : wide.c_str();
  HMODULE module = LoadLibraryExW(name, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (module == nullptr) {
    error = "Windows error " + std::to_string(GetLastError());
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
