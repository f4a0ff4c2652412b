// Reading decimal fields out of 16-bit text without the C runtime: no
// locale, no wchar_t, no heap, and never a unit past the terminator.
//
// Character classes are ASCII only: white space is space, tab, line feed,
// vertical tab, form feed and carriage return; digits are 0 to 9. A digit of
// another script is not a digit (reading it as one would give a wrong value).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace dts {

// Unit `position` of a text. A host's records are packed, so its texts may
// start at any byte: the unit is copied, not loaded as a char16_t.
inline char16_t UnitAt(const char16_t* text, std::size_t position) {
  char16_t unit;
  std::memcpy(&unit, text + position, sizeof unit);
  return unit;
}

constexpr bool IsScanSpace(char16_t unit) { return unit == u' ' || (unit >= u'\t' && unit <= u'\r'); }
constexpr bool IsScanDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

// A run of numeric conversions, each of a maximum width, with one literal
// character between neighbours: "%4d/%2d/%2d" is {3, {4, 2, 2}, {'/', '/'}}.
struct ScanLayout {
  uint8_t fieldCount;
  uint8_t widths[4];
  char16_t separators[3];
};

extern const ScanLayout kDateScanLayout; // %4d/%2d/%2d
extern const ScanLayout kTimeScanLayout; // %2d:%2d:%2d.%2d

// Works through the layout from left to right, as formatted input does:
// a conversion skips white space (not counted toward its width), then takes
// an optional sign and digits, at most `width` units with the sign, and
// succeeds on at least one digit; a separator must be the very next unit.
// Stops at the first step that fails and returns the number of conversions
// that succeeded (end of text before the first one also gives 0). Only
// values[0 .. result) are written.
int ScanFields(const char16_t* text, const ScanLayout& layout, int32_t* values);

// The number of units before the terminator, but at most `limit`: looks at
// no more than `limit` units.
std::size_t BoundedLength(const char16_t* text, std::size_t limit);

// The text from `position` on; a text that ends earlier gives its
// terminator, so every position at or past the end reads as empty.
inline const char16_t* TextFrom(const char16_t* text, std::size_t position) {
  return text + BoundedLength(text, position);
}

// Copies at most capacity - 1 units of `text` into `out` and terminates it.
void CopyBoundedText(char16_t* out, const char16_t* text, std::size_t capacity);

} // namespace dts
