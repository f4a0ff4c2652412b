/*
 * Implements the locale library interface without any resources: opening yields null and loading
 * gives empty text.
 */
#include "host_interface/locale_library.h"

extern "C" {
void* OpenResourceModule(void*, int32_t, const char16_t*, int32_t) { return nullptr; }
int32_t LoadResourceString(void*, uint16_t, int32_t, char16_t* buffer, int32_t capacity) {
  // With no capacity, not even the terminator is written.
  if (capacity > 0) buffer[0] = 0;
  return 0;
}
int32_t CloseResourceModule(void*) { return 0; }
}
