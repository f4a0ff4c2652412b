// Reading 16-bit text several units at a time: the terminator, leading
// white space and a bounded copy.
//
// Each function has a plain form in dts::plain that reads one unit at a
// time, looks at no unit past the terminator and gives the same result;
// the block readers are tested against them, and a target without SSE2
// maps the block readers to them.
//
// The contract of the block readers' loads: the terminator searches and
// the copy read whole aligned groups of kGroupBytes (kGroupUnits units,
// kGroupBlocks blocks of kBlockUnits), and load a group only while it holds
// a unit of the text that lies at or before its terminator. An aligned
// group never crosses a page boundary, so it lies in a page that holds that
// unit; the bytes it holds before the text and after the terminator decide
// nothing. A text at an odd address, whose units straddle the groups, is
// read by the plain forms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace dts {

constexpr std::size_t kBlockUnits = 8;  // one 16-byte vector
constexpr std::size_t kGroupBlocks = 4; // blocks of an aligned group
constexpr std::size_t kGroupUnits = kGroupBlocks * kBlockUnits;
constexpr std::size_t kGroupBytes = kGroupUnits * sizeof(char16_t);
static_assert(kGroupBytes == 64, "a group is one cache line, so it never crosses a page");
// The smallest page of any system for x86-64; a page is readable as a
// whole.
constexpr std::size_t kPageBytes = 4096;

// Unit `position` of a text. A host's records are packed, so its texts may
// start at any byte: the unit is copied, not loaded as a char16_t.
inline char16_t UnitAt(const char16_t* text, std::size_t position) {
  char16_t unit;
  std::memcpy(&unit, text + position, sizeof unit);
  return unit;
}

// Stores `unit` as unit `position` of `out`. A host's output buffer, too,
// may start at any byte: the unit is copied, not stored as a char16_t.
inline void StoreUnitAt(char16_t* out, std::size_t position, char16_t unit) {
  std::memcpy(out + position, &unit, sizeof unit);
}

// The character classes of the scan, ASCII only: white space is space, tab,
// line feed, vertical tab, form feed and carriage return; digits are 0 to
// 9. A digit of another script is not a digit (reading it as one would give
// a wrong value).
constexpr bool IsScanSpace(char16_t unit) { return unit == u' ' || (unit >= u'\t' && unit <= u'\r'); }
constexpr bool IsScanDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

// The number of units before the terminator, but at most `limit`.
std::size_t UnitsBeforeTerminator(const char16_t* text, std::size_t limit);

// Whether units 0 to count - 1 all lie before the terminator; `count` is
// at most kGroupUnits.
bool HoldsUnits(const char16_t* text, std::size_t count);

// The first unit from `text` on that is no scan white space; the
// terminator at the latest.
const char16_t* SkipScanSpace(const char16_t* text);

// Copies the units of `text` before its terminator, at most `limit` of
// them, into `out` followed by a terminator, and returns their number.
// `out` needs room for limit + 1 units; nothing after the copied terminator
// is written.
std::size_t CopyTextPrefix(char16_t* out, const char16_t* text, std::size_t limit);

namespace plain {
// Looks at no more than `limit` units. Defined here and always inlined, so
// that every compiler unrolls it for the constant limits of the layout's
// positions (TextFrom).
[[gnu::always_inline]] inline std::size_t UnitsBeforeTerminator(const char16_t* text, std::size_t limit) {
  std::size_t length = 0;
#pragma GCC unroll 32
  for (; length < limit; ++length) {
    if (UnitAt(text, length) == 0) {
      break;
    }
  }
  return length;
}
bool HoldsUnits(const char16_t* text, std::size_t count);
const char16_t* SkipScanSpace(const char16_t* text);
std::size_t CopyTextPrefix(char16_t* out, const char16_t* text, std::size_t limit);
} // namespace plain

// The text from `position` on; a text that ends earlier gives its
// terminator, so every position at or past the end reads as empty. Looks
// at no more than `position` units.
inline const char16_t* TextFrom(const char16_t* text, std::size_t position) {
  return text + plain::UnitsBeforeTerminator(text, position);
}

} // namespace dts
