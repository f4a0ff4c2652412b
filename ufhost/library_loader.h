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

// Loads the library at `path` and resolves every entry point. On failure
// returns false with a message in `error` and leaves nothing loaded.
bool LoadUserFunctionLibrary(const std::string& path, UserFunctionLibrary& library, std::string& error);
void UnloadUserFunctionLibrary(UserFunctionLibrary& library);

// The library built beside the running executable.
std::string DefaultLibraryPath();
// The folder that holds the running executable, with a trailing separator.
std::string ExecutableFolder();
