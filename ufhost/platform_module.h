// The platform's dynamic loader, as the host uses it.
#pragma once

#include <string>

#include "library_loader.h"

extern const char* const kDefaultLibraryFileName;
extern const char* const kLocaleLibraryFileName;

// Null on failure, with the platform's reason in `error`.
void* OpenModule(const std::string& path, LoadCall call, std::string& error);
void* FindModuleSymbol(void* module, const char* name);
void CloseModule(void* module);
