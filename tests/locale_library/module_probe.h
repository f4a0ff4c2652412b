// What the platform's loader knows about the library and its modules.
#pragma once

#include <filesystem>

#include "library_loader.h"

// The handle a locale library receives as the owner: the library's module
// handle on Windows, its load address elsewhere.
void* OwnerHandle(const UserFunctionLibrary& library);
// Whether the platform's loader holds `file` as a loaded module (code that
// may have run), rather than mapped as data or not at all.
bool IsLoadedAsModule(const std::filesystem::path& file);
