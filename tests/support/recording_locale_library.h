// A recording stand-in for the locale library, linked into unit tests in
// place of the real one. It records every call and answers as configured.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LocaleLibraryCall {
  enum Kind { Open, Load, Close } kind;
  void* handle;           // Open: the owner module; Load/Close: the resource handle
  uint32_t locale;        // Load only: all 32 bits as passed
  int32_t id;             // Load only
  char16_t* buffer;       // Load only
  int32_t capacity;       // Load only
  std::u16string pattern; // Open only
  int32_t reserved;       // Open only
  int32_t flags;          // Open only
};

struct RecordingLocaleLibrary {
  std::vector<LocaleLibraryCall> calls;
  // The handle OpenResourceModule returns (null: opening fails).
  void* openResult = reinterpret_cast<void*>(0x5000);
  // LoadResourceString writes "<prefix><locale>:<id>" unless `failLoads`;
  // a failed load leaves the buffer as it was. `lineLength`, when non-zero,
  // asks for a line of that many units instead (cut to the capacity).
  std::u16string prefix = u"line ";
  bool failLoads = false;
  std::size_t lineLength = 0;

  std::size_t Count(LocaleLibraryCall::Kind kind) const;
  static std::u16string LineFor(const std::u16string& prefix, uint32_t locale, int32_t id);
};

// The one instance the three C functions use; Reset() before each test.
RecordingLocaleLibrary& LocaleLibraryDouble();
void ResetLocaleLibraryDouble();
