/*
 * Pairs loading with initialize and unloading with terminate, which has to run while the library's
 * code is still loaded.
 */
#include "other_build.h"

#include <cstdio>

bool LoadOtherBuild(const std::string& path, UserFunctionLibrary& other) {
  std::string error;
  if (!LoadUserFunctionLibrary(path, LoadCall::Plain, other, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  other.initialize();
  return true;
}

void UnloadOtherBuild(UserFunctionLibrary& other) {
  other.terminate();
  UnloadUserFunctionLibrary(other);
}
