// The library's process-wide state, all of it: zero when the library is
// loaded, a handle that is not open null.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "uf_records.h"

namespace uf {

// The locale library's buffer for one description line, in units,
// terminator included.
constexpr std::size_t kLocalizedTextCapacity = 150;
// "No Error." and the description line of each function.
constexpr std::size_t kMessageCount = kFunctionCount + 1;

struct LibraryState {
  // The platform's handle of the library's own module, written on every
  // load notification (Windows) or once at load time (elsewhere).
  void* moduleHandle;
  // The opened resource module; null while none is open.
  void* resourceHandle;
  // The product locale the host last set; only its low 16 bits select texts.
  int32_t productLocale;
  // The description line of catalog index i, loaded from string id i + 1;
  // empty texts until then.
  char16_t descriptionLines[kFunctionCount][kLocalizedTextCapacity];
  // The header the host receives; its address never changes.
  unsigned char catalogHeader[kCatalogHeaderSize];
  // The library's own pointer to the entry array: null while no catalog
  // exists.
  unsigned char* catalogEntries;
};

extern LibraryState State;

// Entry 0 is "No Error."; entry k (1 to kFunctionCount) is description
// line k - 1 itself, so a reload rewrites the text behind a pointer
// already handed out.
extern const std::array<const char16_t*, kMessageCount> MessageTable;

// Test seam, not exported: shuts the library down (UFTerminate) and puts
// every field back to how loading leaves it.
void ResetLibraryState();

} // namespace uf
