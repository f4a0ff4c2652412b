// Reading the date-time layout "YYYY/MM/DD?hh:mm:ss" and its date part
// "YYYY/MM/DD" several units at a time.
//
// Each reader has a plain form in dts::plain that reads one unit at a time,
// looks at no unit past the terminator and gives the same result; the
// readers are tested against them, and a target without SSE2 maps the
// readers to them.
//
// The layout readers load eight units at a time at fixed positions from
// the text's first unit, at most kLayoutUnits of them and at any address,
// whether they lie before the terminator or not, but only when every byte
// they load lies in the kPageBytes page that holds the text's first byte
// (a page is readable as a whole, and no system for x86-64 has smaller
// pages). A layout is taken only when each of its units passes its check,
// and the terminator passes none, so what follows the terminator decides
// nothing. A text whose loads would leave that page is read by the plain
// forms. Every other load reads units already known to lie before the
// terminator.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "fixed_fields.h"

namespace dts {

// The six fields of the fixed layout "YYYY/MM/DD hh:mm:ss" (the fixed-field
// table of fixed_fields.h), indexed as that table is: digits at 0-3, 5-6,
// 8-9, 11-12, 14-15 and 17-18; the units between them may be anything but
// the terminator.
using LayoutFields = FixedFieldValues;
constexpr std::size_t kLayoutUnits = 19;

// True, with the six values in `fields`, when the text holds units 0 to 18
// and every one of the fourteen digit positions holds a digit; otherwise
// false, with `fields` as it was. What follows unit 18 is not looked at.
bool ReadWholeLayout(const char16_t* text, LayoutFields& fields);

// The date part of the layout as formatted input reads "%4d/%2d/%2d" from a
// zero-padded date: the year, month and day fields of the fixed-field
// table, indexed as that table is: digits at 0-3, 5-6 and 8-9, with
// kDateSeparator at 4 and 7.
using DateLayoutFields = std::array<int32_t, kDay + 1>;
constexpr std::size_t kDateLayoutUnits = 10;
constexpr char16_t kDateSeparator = u'/';

// True, with the three values in `fields`, when units 0 to 9 are the
// digits and separators of the date part; otherwise false, with `fields`
// as it was. What follows unit 9 is not looked at.
bool ReadDateLayout(const char16_t* text, DateLayoutFields& fields);

namespace plain {
bool ReadWholeLayout(const char16_t* text, LayoutFields& fields);
bool ReadDateLayout(const char16_t* text, DateLayoutFields& fields);
} // namespace plain

} // namespace dts
