// Reading 16-bit text several units at a time: the terminator, leading
// white space, a bounded copy and the whole "YYYY/MM/DD?hh:mm:ss" layout.
//
// Each function has a plain form in dts::plain that reads one unit at a
// time and gives the same result. Only UnitsBeforeTerminator looks at units
// past a terminator, and only within the aligned 16-byte blocks that hold
// units of the text; everything else reads no unit beyond what it has
// established to lie before the terminator.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dts {

// The number of units before the terminator, but at most `limit`.
std::size_t UnitsBeforeTerminator(const char16_t* text, std::size_t limit);

// The first unit from `text` on that is no scan white space (space, tab,
// line feed, vertical tab, form feed, carriage return); the terminator at
// the latest.
const char16_t* SkipScanSpace(const char16_t* text);

// Copies the units of `text` before its terminator, at most `limit` of
// them, into `out` followed by a terminator, and returns their number.
// `out` needs room for limit + 1 units; nothing after the copied terminator
// is written.
std::size_t CopyTextPrefix(char16_t* out, const char16_t* text, std::size_t limit);

// The six fields of "YYYY/MM/DD?hh:mm:ss": digits at 0-3, 5-6, 8-9,
// 11-12, 14-15 and 17-18, '/' at 4 and 7, ':' at 13 and 16, any unit at 10.
struct LayoutFields {
  int32_t year;
  int32_t month;
  int32_t day;
  int32_t hours;
  int32_t minutes;
  int32_t seconds;
};
constexpr std::size_t kLayoutUnits = 19;

// True, with the six values in `fields`, when the text's first 19 units
// hold exactly that layout; a text that ends sooner or has anything else
// in a digit or separator position gives false and leaves `fields` as it
// was. What follows unit 18 is not looked at.
bool ReadWholeLayout(const char16_t* text, LayoutFields& fields);

namespace plain {
std::size_t UnitsBeforeTerminator(const char16_t* text, std::size_t limit);
const char16_t* SkipScanSpace(const char16_t* text);
std::size_t CopyTextPrefix(char16_t* out, const char16_t* text, std::size_t limit);
bool ReadWholeLayout(const char16_t* text, LayoutFields& fields);
} // namespace plain

// The two forms ReadWholeLayout chooses between on x86-64: SSE2, which
// every such processor has, and SSSE3, taken only where the processor
// reports it. Declared for the tests and the benchmark.
namespace x86 {
bool ReadWholeLayoutSse2(const char16_t* text, LayoutFields& fields);
bool HasSsse3();
// Only where HasSsse3().
bool ReadWholeLayoutSsse3(const char16_t* text, LayoutFields& fields);
} // namespace x86

} // namespace dts
