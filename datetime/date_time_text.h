// The string functions as functions of a date-time text such as
// "2004/02/29 13:45:07.25", whose time part begins at position 11: text in,
// day numbers, seconds and hundredths out. Texts are read only up to their
// terminator.
//
// The string functions read a text in the layout inline, where they are
// called, and every other text on the function's slow path out of line;
// a date that is not common (calendar.h) takes the date's own slow path,
// which gets the fields already read. Each hands its value to its
// caller's `give` and returns what that returns (code_layout.h), the
// value itself by default.
#pragma once

#include <cstddef>
#include <cstdint>

#include "calendar.h"
#include "code_layout.h"
#include "date_layout.h"
#include "fixed_fields.h"
#include "layout_readers.h"

namespace dts {

struct DayAndSeconds {
  int32_t dayNumber;
  int32_t secondsOfDay;
};

// The values the slow paths take from the fields as read.
inline int32_t ClockSeconds(const FixedFieldValues& fields) {
  return FieldsToSeconds(fields[kHours], fields[kMinutes], fields[kSeconds]);
}
// The date of the date part's values, or of the whole layout's.
template <typename Fields> inline int32_t DateOfFields(const Fields& fields) {
  return FieldsToDayNumber(fields[kYear], fields[kMonth], fields[kDay]);
}
inline DayAndSeconds DateAndClock(const FixedFieldValues& fields) {
  return {DateOfFields(fields), ClockSeconds(fields)};
}

// kValue of a date's DayNumber and `more`, handed to `give`: of a common
// date inline, of any other on the date's slow path. That gets the month
// and the day as the low 16 bits of each in one value, so that it takes
// at most four arguments, all in registers, under both calling
// conventions.
constexpr uint32_t MonthAndDay(int32_t month, int32_t day) {
  return static_cast<uint32_t>(Low16(month)) << 16 | Low16(day);
}
template <auto kValue, typename... More>
auto WithUncommonDate(int32_t year, uint32_t monthAndDay, More... more) {
  return kValue(UncommonDayNumber(static_cast<int16_t>(year), static_cast<uint16_t>(monthAndDay >> 16),
                                  static_cast<uint16_t>(monthAndDay)),
                more...);
}
template <auto kValue, typename Fields, typename Give, typename... More>
DTS_INLINED_INTO_ROUTINE auto GiveDateWith(const Fields& fields, Give give, More... more) {
  int32_t dayNumber = kInvalidDayNumber;
  if (DTS_RARELY(!CommonDayNumber(fields[kYear], fields[kMonth], fields[kDay], dayNumber))) {
    return GiveOutOfLine<WithUncommonDate<kValue, More...>>(
        give, fields[kYear], MonthAndDay(fields[kMonth], fields[kDay]), more...);
  }
  return give(kValue(dayNumber, more...));
}

// The values the routines' inline paths hand to `give`.
inline int32_t DayNumberAlone(int32_t dayNumber) { return dayNumber; }
inline DayAndSeconds DateAndSeconds(int32_t dayNumber, int32_t secondsOfDay) {
  return {dayNumber, secondsOfDay};
}
template <typename Fields, typename Give>
DTS_INLINED_INTO_ROUTINE auto GiveDate(const Fields& fields, Give give) {
  return GiveDateWith<DayNumberAlone>(fields, give);
}
template <typename Give>
DTS_INLINED_INTO_ROUTINE auto GiveDateAndClock(const DateAndClockValues& values, Give give) {
  return GiveDateWith<DateAndSeconds>(values, give, values[kClockSecondsValue]);
}
template <auto kTake, typename Fields, typename Give>
DTS_INLINED_INTO_ROUTINE auto GiveAsItIs(const Fields& fields, Give give) {
  return give(kTake(fields));
}
inline int32_t ClockOfValues(const DateAndClockValues& values) { return values[kClockSecondsValue]; }

// A part of the layout as its reader takes it, its fields handed to kGive
// with `give`; a text that the reader does not take is kScanned on the
// slow path.
template <auto kRead, auto kGive, auto kScanned, typename Fields, typename Give>
DTS_INLINED_INTO_ROUTINE auto ReadPartOrScan(const char16_t* text, Give give) {
  // Left unset: the reader sets every field when it takes the text.
  Fields fields;
  if (DTS_RARELY(!kRead(text, fields))) {
    return GiveOutOfLine<kScanned>(give, text);
  }
  return kGive(fields, give);
}

// The date of any text by the scan "%4d/%2d/%2d", the fields not read 1.
int32_t ScannedDate(const char16_t* text);

// DTSToDateW: the date scanned with %4d/%2d/%2d, the fields not read 1;
// a DayNumber or -1. A text that begins with the zero-padded date
// "YYYY/MM/DD" scans to the values of its digits (the date scan is made
// from the date part's fields, so each conversion takes its full width,
// each separator matches, and nothing after the day is read), so where the
// date part's reader takes it, it is read as a whole; every other text is
// scanned.
template <typename Give = AsItIs> auto TextToDate(const char16_t* text, Give give = {}) {
  return ReadPartOrScan<ReadDateLayout, GiveDate<DateFieldValues, Give>, ScannedDate, DateFieldValues>(text,
                                                                                                       give);
}

// DTSToTimeStringW: the text from position 11, at most capacity - 1 units
// of it, terminated, into `out`.
void TextToTimeString(char16_t* out, const char16_t* text, std::size_t capacity);

// The hundredths of a second of the time part's values: the hundredths
// are a two-unit integer, not a fraction (.5 is 5). The field widths keep
// the sum far inside 32 bits.
DTS_INLINED_INTO_ROUTINE inline int32_t HundredthsOfFields(const TimeFieldValues& fields) {
  return ((fields[0] * 60 + fields[1]) * 60 + fields[2]) * 100 + fields[3];
}

// The hundredths of any text by the scan "%2d:%2d:%2d.%2d" from position
// 11, the fields not read 0.
int32_t ScannedHundredths(const char16_t* text);

// DTSToSecondsW: hundredths of a second scanned with %2d:%2d:%2d.%2d from
// position 11, the fields not read 0, none validated. A text whose time
// part has zero-padded fields scans to the values of its digits, so where
// the time part's reader takes it, it is read as a whole; every other text
// is scanned.
template <typename Give = AsItIs> auto TextToHundredths(const char16_t* text, Give give = {}) {
  return ReadPartOrScan<ReadTimeLayout, GiveAsItIs<HundredthsOfFields, TimeFieldValues, Give>,
                        ScannedHundredths, TimeFieldValues>(text, give);
}

// DTSToDateTimeW: the DayNumber of the fixed fields at 0, 5 and 8 and the
// SecondsOfDay of those at 11, 14 and 17; either may be -1. A text with
// digits in all six fields reads as their plain decimal values
// (ReadFixedFields, fixed_fields.cpp), so where ReadDateAndClock takes a
// text and its date is common, it is read as a whole; every other text is
// read as a declined one.
template <typename Give = AsItIs> auto TextToDateTime(const char16_t* text, Give give = {}) {
  return ReadPartOrScan<ReadDateAndClock, GiveDateAndClock<Give>, TakeDeclinedFields<DateAndClock, kYear>,
                        DateAndClockValues>(text, give);
}

// DTSToTimeFieldW: the SecondsOfDay of the fixed fields at 11, 14 and 17,
// or -1, read as DTSToDateTimeW reads them.
template <typename Give = AsItIs> auto TextToTimeField(const char16_t* text, Give give = {}) {
  return ReadPartOrScan<ReadDateAndClock, GiveAsItIs<ClockOfValues, DateAndClockValues, Give>,
                        TakeDeclinedFields<ClockSeconds, kHours>, DateAndClockValues>(text, give);
}

} // namespace dts
