// Another build of the library, loaded beside this one so that each of its
// functions can be timed against the same function of this build.
#pragma once

#include <string>

#include "library_loader.h"

// Loads and initialises the library at `path`; false, with the reason on
// standard error, when it cannot be loaded.
bool LoadOtherBuild(const std::string& path, UserFunctionLibrary& other);

// Terminates and unloads it.
void UnloadOtherBuild(UserFunctionLibrary& other);
