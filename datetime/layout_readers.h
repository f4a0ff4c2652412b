// Reading the fixed fields of the date-time layout "YYYY/MM/DD?hh:mm:ss"
// (date_layout.h) and its date part "YYYY/MM/DD" several units at a time.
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

#include "date_layout.h"

namespace dts {

// True, with the values of the fixed fields in `fields`, when the text
// holds units 0 to kLayoutUnits - 1 and every unit of each field is a
// digit; the units between the fields may be anything but the terminator.
// Otherwise false, with `fields` as it was. What follows the last field is
// not looked at.
bool ReadWholeLayout(const char16_t* text, FixedFieldValues& fields);

// The date part as formatted input reads "%4d/%2d/%2d" from a zero-padded
// date: true, with its values in `fields`, when units 0 to
// kDateLayoutUnits - 1 are its digits and separators; otherwise false, with
// `fields` as it was. What follows the day is not looked at.
bool ReadDateLayout(const char16_t* text, DateFieldValues& fields);

// The same readings where the layout's loads stay in the page that holds
// the text's first byte; false, with `fields` as it was, for any other
// text, one near its page's end among them, so that no plain form is
// called. Where the readers are the plain forms, these are too.
bool ReadWholeLayoutInPage(const char16_t* text, FixedFieldValues& fields);
bool ReadDateLayoutInPage(const char16_t* text, DateFieldValues& fields);

namespace plain {
bool ReadWholeLayout(const char16_t* text, FixedFieldValues& fields);
bool ReadDateLayout(const char16_t* text, DateFieldValues& fields);
} // namespace plain

} // namespace dts
