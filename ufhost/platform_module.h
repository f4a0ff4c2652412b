// The platform's dynamic loader, as the host uses it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "library_loader.h"

extern const char* const kDefaultLibraryFileName;
extern const char* const kLocaleLibraryFileName;
// The file ending of the resource modules: "mirzel1031" and this.
extern const char* const kResourceModuleEnding;

// Null on failure, with the platform's reason in `error`.
void* OpenModule(const std::string& path, LoadCall call, std::string& error);
void* FindModuleSymbol(void* module, const char* name);
void CloseModule(void* module);

// The full path of a loaded module.
std::string ModulePath(void* module);
// The full path of the module with this file name that the process has
// loaded, or empty when it has none.
std::string LoadedModulePath(const char* fileName);

using FactLines = std::vector<std::pair<std::string, std::string>>;
// What a loaded library carries about its build, label and text.
FactLines BuildFacts(void* module);
// The platform call that `call` makes.
std::string LoadCallText(LoadCall call);
