// What support asks first about an installation: which library was loaded
// from where, its build, the locale library it bound to and whether that is
// the package's stand-in, the resource module for the product locale, and
// the load call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "library_loader.h"

// The resource modules the stand-in tries for `locale` beside the library
// in `libraryFolder`, best first, and the first that is there.
struct ResourceModuleSearch {
  std::vector<std::string> tried; // file names
  std::string chosen;             // full path, empty when none is there
};
ResourceModuleSearch FindResourceModule(const std::string& libraryFolder, int32_t locale);

// One "label: text" line each.
std::string FormatAbout(const UserFunctionLibrary& library, LoadCall call, std::optional<int32_t> locale);

// Empty when the locale needs no module or one is there; else what is
// missing and what is shown instead.
std::string MissingModuleWarning(const UserFunctionLibrary& library, int32_t locale);
