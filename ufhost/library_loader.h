// How a host finds a user function library: load it by path and look up
// its ten entry points by name. Written only against the exported names and
// their C signatures, never against the library's own headers.
#pragma once

#include <cstdint>
#include <string>

struct UserFunctionLibrary {
  void* module = nullptr;
  // Function family.
  unsigned char* (*getFunctionDefinitions)() = nullptr;
  int32_t (*callFunction)(uint32_t index, void* invocation) = nullptr;
  int32_t (*callMemCalcFunction)(uint32_t index, void* request) = nullptr;
  const char16_t* (*errorRecovery)(const void* errorInfo) = nullptr;
  // Lifecycle family.
  int32_t (*initialize)() = nullptr;
  int32_t (*terminate)() = nullptr;
  uint16_t (*getVersion)() = nullptr;
  void (*startJob)() = nullptr;
  void (*endJob)() = nullptr;
  void (*setProductLocale)(int32_t locale) = nullptr;
};

// How a host asks Windows' loader for the library, which decides where the
// loader looks for the modules the library imports (the locale library
// brennic-1-0.dll). Linux has one way, dlopen, for all three.
enum class LoadCall {
  // LoadLibraryW(full path), as a typical host loads a plug-in: imports are
  // looked for beside the host program, in the current directory and on
  // PATH, not beside the library.
  Plain,
  // LoadLibraryExW(full path, LOAD_WITH_ALTERED_SEARCH_PATH): beside the
  // library first, then as Plain but never beside the host program.
  AlteredSearchPath,
  // LoadLibraryExW(full path, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR |
  // LOAD_LIBRARY_SEARCH_DEFAULT_DIRS): beside the library, beside the host
  // program and in the system folder; never the current directory or PATH.
  DllLoadDirectory,
};

// "plain", "altered" or "dll-dir"; false for any other name.
bool ParseLoadCall(const std::string& name, LoadCall& call);

// Loads the library at `path` with `call` and resolves every entry point.
// On failure returns false with a message in `error` and leaves nothing
// loaded.
bool LoadUserFunctionLibrary(const std::string& path, LoadCall call, UserFunctionLibrary& library,
                             std::string& error);
void UnloadUserFunctionLibrary(UserFunctionLibrary& library);

// The library built beside the running executable.
std::string DefaultLibraryPath();

// The library file to load: `given`, or the library inside `given` when it
// names a folder; without one, the library beside the running executable
// or else one folder up, where tools/ufhost of an unpacked package finds
// the package's library. Empty, with the reason in `error`, when there is
// no such file.
std::string LocateLibrary(const std::string& given, std::string& error);

// Loads a locale library before the user function library, as a host that
// has its own does: the library's import of it then binds to this one.
// Null on failure, with the reason in `error`.
void* LoadLocaleLibrary(const std::string& path, std::string& error);
void UnloadLocaleLibrary(void* module);
// The folder that holds the running executable, with a trailing separator.
std::string ExecutableFolder();
