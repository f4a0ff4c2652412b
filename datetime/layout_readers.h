// Reading the fixed fields of the date-time layout "YYYY/MM/DD?hh:mm:ss"
// (date_layout.h) and its date part "YYYY/MM/DD" several units at a time.
//
// Each reader has a plain form in dts::plain that reads one unit at a time,
// looks at no unit past the terminator and gives the same result for a
// text away from its page's end; the readers are tested against them, and
// a target without SSE2 maps the readers to them.
//
// The layout readers load eight units at a time at fixed positions from
// the text's first unit, at most kLayoutUnits of them and at any address,
// whether they lie before the terminator or not, but only when every byte
// they load lies in the kPageBytes page that holds the text's first byte
// (a page is readable as a whole, and no system for x86-64 has smaller
// pages). A layout is taken only when each of its units passes its check,
// and the terminator passes none, so what follows the terminator decides
// nothing. A text whose loads would leave that page is not taken: its
// caller reads it another way, as it reads any text not in the layout.
// Every other load reads units already known to lie before the
// terminator. Where the readers are the plain forms, they take every text
// in the layout wherever it lies.
#pragma once

#include <array>
#include <cstdint>

#include "date_layout.h"

namespace dts {

// The date part's values, then the clock's seconds of the day.
constexpr std::size_t kClockSecondsValue = kDateFieldCount;
using DateAndClockValues = std::array<int32_t, kDateFieldCount + 1>;

// True, with the values of the fixed fields in `fields`, when the text
// holds units 0 to kLayoutUnits - 1 and every unit of each field is a
// digit; the units between the fields may be anything but the terminator.
// Otherwise false, with `fields` as it was; false too for such a text
// whose loads would leave its page. What follows the last field is not
// looked at.
bool ReadWholeLayout(const char16_t* text, FixedFieldValues& fields);

// ReadWholeLayout's reading of a text whose clock is valid (calendar.h),
// the date part's values and the clock's seconds of the day in `values`;
// false, with `values` as it was, for any other text, one whose clock is
// not valid among them.
bool ReadDateAndClock(const char16_t* text, DateAndClockValues& values);

// The date part as formatted input reads "%4d/%2d/%2d" from a zero-padded
// date: true, with its values in `fields`, when units 0 to
// kDateLayoutUnits - 1 are its digits and separators; otherwise false, with
// `fields` as it was; false too for such a text whose loads would leave
// its page. What follows the day is not looked at.
bool ReadDateLayout(const char16_t* text, DateFieldValues& fields);

// The time part as formatted input reads "%2d:%2d:%2d.%2d" from position
// kTimePartStart of a text with zero-padded fields: true, with its values
// in `fields`, when units 0 to kTimePartStart - 1 are no terminator and
// the units from there to the hundredths' last are the time part's digits
// and separators; otherwise false, with `fields` as it was; false too for
// such a text whose loads would leave its page. What follows the
// hundredths is not looked at.
bool ReadTimeLayout(const char16_t* text, TimeFieldValues& fields);

// The text from the time part on, or its terminator when it ends
// earlier, as TextFrom(text, kTimePartStart) gives it. Units 0 to
// kTimePartStart - 1 are read in two loads where they stay in the page of
// the text's first byte, and compared with the terminator at once; a text
// near its page's end is read one unit at a time.
const char16_t* TimePartFrom(const char16_t* text);

// The plain forms take a text in the layout wherever it lies.
// ReadLayoutFrom is ReadWholeLayout that reads the digits of the fields
// from `first` on alone: the fields before it hold 0, and their units need
// only be no terminator.
namespace plain {
bool ReadWholeLayout(const char16_t* text, FixedFieldValues& fields);
bool ReadDateAndClock(const char16_t* text, DateAndClockValues& values);
bool ReadLayoutFrom(const char16_t* text, LayoutField first, FixedFieldValues& fields);
bool ReadDateLayout(const char16_t* text, DateFieldValues& fields);
bool ReadTimeLayout(const char16_t* text, TimeFieldValues& fields);
} // namespace plain

} // namespace dts
