// The library's process-wide state put back to how loading leaves it, for
// unit suites that link the library statically with the recording
// locale-library double.
#pragma once

#include <cstring>

#include "host_interface/exports.h"
#include "host_interface/lifecycle.h"
#include "host_interface/registry.h"
#include "recording_locale_library.h"

inline void ResetLibraryState() {
  UFTerminate(); // closes the handle and releases the catalog
  ResourceHandle = nullptr;
  ProductLocale = 0;
  ModuleHandle = nullptr;
  std::memset(LocalizedTextBuffer, 0, sizeof LocalizedTextBuffer);
  std::memset(FunctionCatalog, 0, sizeof FunctionCatalog);
  ResetLocaleLibraryDouble();
}
