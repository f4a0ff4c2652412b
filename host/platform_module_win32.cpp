/*
 * Loads a library by path, looks up its symbols, unloads it, and finds the folder of the running
 * program. Paths are UTF-8 outside and UTF-16 in the Windows calls. The handle from OpenModule
 * serves FindModuleSymbol until CloseModule; symbols found through it must not be used after that.
 */
#include <windows.h>

#include <vector>

#include "library_loader.h"
#include "platform_module.h"

static_assert(sizeof(wchar_t) == 2, "Windows wide text is 16-bit");

const char* const kDefaultLibraryFileName = "dtstring.dll";

namespace {

std::wstring Widen(const std::string& text) {
  // Length -1 counts the terminator too: "a.dll" gives 6 units, and the final resize leaves 5.
  // Zero means the conversion failed.
  const int units = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  if (units <= 0) {
    return std::wstring();
  }
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), units);
  wide.resize(static_cast<std::size_t>(units - 1));
  return wide;
}

std::string Narrow(const wchar_t* text) {
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) {
    return std::string();
  }
  std::string narrow(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), bytes, nullptr, nullptr);
  narrow.resize(static_cast<std::size_t>(bytes - 1));
  return narrow;
}

} // namespace

void* OpenModule(const std::string& path, std::string& error) {
  // The full path, so that the library's own imports (the locale library)
  // are found in its folder first.
  const std::wstring wide = Widen(path);
  std::vector<wchar_t> full(MAX_PATH * 4);
  const DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  // The call returns 0 on failure and the needed size when the buffer is too small; in both cases
  // the path is used as given.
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
  // A length equal to the buffer size means the path was cut short, so the current folder stands
  // in.
  if (length == 0 || length >= path.size()) {
    return ".\\";
  }
  std::string folder = Narrow(path.data());
  // Keeps the trailing separator, so a file name can be appended directly. With no separator, npos
  // + 1 wraps to 0 and the result is empty.
  return folder.substr(0, folder.find_last_of("\\/") + 1);
}
