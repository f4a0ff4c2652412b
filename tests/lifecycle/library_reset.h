// The library's process-wide state put back to how loading leaves it, with
// the recording locale-library double cleared, for unit suites that link
// the library statically with that double.
#pragma once

#include "host_interface/exports.h"
#include "host_interface/library_state.h"
#include "host_interface/registry.h"
#include "recording_locale_library.h"

inline void ResetLibraryAndLocaleDouble() {
  uf::ResetLibraryState();
  ResetLocaleLibraryDouble();
}
