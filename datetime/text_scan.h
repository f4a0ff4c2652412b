// Reading decimal fields out of 16-bit text as formatted input does, without
// the C runtime: no locale, no wchar_t, no heap. The scanner itself reads
// no unit past the terminator; the block readers it calls load whole
// aligned groups under the contract of text_blocks.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "date_layout.h"
#include "text_blocks.h"

namespace dts {

// A run of numeric conversions, each of a maximum width, with one literal
// character between neighbours: "%4d/%2d/%2d" is {3, {4, 2, 2}, {'/', '/'}}.
struct ScanLayout {
  uint8_t fieldCount;
  uint8_t widths[4];
  char16_t separators[3];
};

// The fields `first` to first + count - 1 of the date-time layout
// (date_layout.h), each as wide as its field.
constexpr ScanLayout ScanLayoutOf(std::size_t first, std::size_t count) {
  ScanLayout layout{static_cast<uint8_t>(count), {}, {}};
  for (std::size_t field = 0; field < count; ++field) {
    layout.widths[field] = static_cast<uint8_t>(kFieldPlaces[first + field].width);
    if (field > 0) {
      layout.separators[field - 1] = kFieldPlaces[first + field].separator;
    }
  }
  return layout;
}

inline constexpr ScanLayout kDateScanLayout = ScanLayoutOf(kYear, kDateFieldCount); // %4d/%2d/%2d
inline constexpr ScanLayout kTimeScanLayout =
    ScanLayoutOf(kHours, kLayoutFieldCount - kHours); // %2d:%2d:%2d.%2d

// Works through the layout from left to right, as formatted input does:
// a conversion skips white space (not counted toward its width), then takes
// an optional sign and digits, at most `width` units with the sign, and
// succeeds on at least one digit; a separator must be the very next unit.
// Stops at the first step that fails and returns the number of conversions
// that succeeded (end of text before the first one also gives 0). Only
// values[0 .. result) are written.
int ScanFields(const char16_t* text, const ScanLayout& layout, int32_t* values);

// Copies at most capacity - 1 units of `text` into `out` and terminates it.
void CopyBoundedText(char16_t* out, const char16_t* text, std::size_t capacity);

} // namespace dts
