// Reading 16-bit text several units at a time: the terminator, leading
// white space, a bounded copy and the whole "YYYY/MM/DD?hh:mm:ss" layout.
//
// Each function has a plain form in dts::plain that reads one unit at a
// time and gives the same result. The terminator searches and the copy
// look at units past a terminator, through one loader of aligned 64-byte
// groups that hold units of the text (text_blocks.cpp); everything else
// reads no unit beyond what it has established to lie before the
// terminator.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dts {

// The character classes of the scan, ASCII only: white space is space, tab,
// line feed, vertical tab, form feed and carriage return; digits are 0 to
// 9. A digit of another script is not a digit (reading it as one would give
// a wrong value).
constexpr bool IsScanSpace(char16_t unit) { return unit == u' ' || (unit >= u'\t' && unit <= u'\r'); }
constexpr bool IsScanDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

// The number of units before the terminator, but at most `limit`.
std::size_t UnitsBeforeTerminator(const char16_t* text, std::size_t limit);

// Whether units 0 to count - 1 all lie before the terminator; `count` is
// at most 32.
bool HoldsUnits(const char16_t* text, std::size_t count);

// The first unit from `text` on that is no scan white space (space, tab,
// line feed, vertical tab, form feed, carriage return); the terminator at
// the latest.
const char16_t* SkipScanSpace(const char16_t* text);

// Copies the units of `text` before its terminator, at most `limit` of
// them, into `out` followed by a terminator, and returns their number.
// `out` needs room for limit + 1 units; nothing after the copied terminator
// is written.
std::size_t CopyTextPrefix(char16_t* out, const char16_t* text, std::size_t limit);

// The six fields of the fixed layout "YYYY/MM/DD hh:mm:ss": digits at
// 0-3, 5-6, 8-9, 11-12, 14-15 and 17-18; the units at 4, 7, 10, 13 and 16
// may be anything but the terminator.
struct LayoutFields {
  int32_t year;
  int32_t month;
  int32_t day;
  int32_t hours;
  int32_t minutes;
  int32_t seconds;
};
constexpr std::size_t kLayoutUnits = 19;

// True, with the six values in `fields`, when the text holds units 0 to 18
// and every one of the fourteen digit positions holds a digit; otherwise
// false, with `fields` as it was. What follows unit 18 is not looked at.
bool ReadWholeLayout(const char16_t* text, LayoutFields& fields);

namespace plain {
// Looks at no more than `limit` units.
std::size_t UnitsBeforeTerminator(const char16_t* text, std::size_t limit);
bool HoldsUnits(const char16_t* text, std::size_t count);
const char16_t* SkipScanSpace(const char16_t* text);
std::size_t CopyTextPrefix(char16_t* out, const char16_t* text, std::size_t limit);
bool ReadWholeLayout(const char16_t* text, LayoutFields& fields);
} // namespace plain

// The text from `position` on; a text that ends earlier gives its
// terminator, so every position at or past the end reads as empty. Looks
// at no more than `position` units.
inline const char16_t* TextFrom(const char16_t* text, std::size_t position) {
  return text + plain::UnitsBeforeTerminator(text, position);
}

} // namespace dts
