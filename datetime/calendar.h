// Day numbers and seconds of the day from calendar dates and clock times.
//
// A DayNumber is the Julian Day Number minus one for dates from the year 1
// on; it counts on without a gap backwards to 1 January -4713 (0). Dates
// follow the Julian calendar up to 14 October 1582 and the Gregorian one
// from 15 October 1582. -1 marks an invalid date or time.
#pragma once

#include <array>
#include <cstdint>

#include "code_layout.h"

namespace dts {

constexpr int32_t kInvalidDayNumber = -1;
constexpr int32_t kInvalidSecondsOfDay = -1;

// True, with the DayNumber of a common date in `dayNumber`: a valid date
// of a year within one calendar (1 to 32767 but 1582), as nearly every
// date a host meets. False, with `dayNumber` as it was, for any other
// date, valid or not: the year 1582, the years up to 0 and every invalid
// date. Inlined into the routines (code_layout.h), so that a routine
// reads a text and its common date without a call. The fields are taken
// as they are: one beyond 16 bits is uncommon, and UncommonDayNumber reads
// its low 16 bits.
DTS_INLINED_INTO_ROUTINE bool CommonDayNumber(int32_t year, int32_t month, int32_t day, int32_t& dayNumber);

// The DayNumber of a date that CommonDayNumber does not take, or -1:
// the slow path of a routine's date, inlined into it. Month and day are
// unsigned, so a negative field arrives as a large value.
DTS_INLINED_INTO_ROUTINE int32_t UncommonDayNumber(int16_t year, uint16_t month, uint16_t day);

// The DayNumber of an accepted date (years -4713 to 32767), else -1.
int32_t CheckedYmdToDayNumber(int16_t year, uint16_t month, uint16_t day);

// A clock's fields, hours, minutes and seconds: the last valid value of
// each and the seconds that one of its units counts.
constexpr std::size_t kClockFieldCount = 3;
constexpr std::array<uint16_t, kClockFieldCount> kLastOfClockField = {23, 59, 59};
constexpr std::array<int32_t, kClockFieldCount> kSecondsOfClockUnit = {60 * 60, 60, 1};

// The seconds of the day of a clock's fields, valid or not, and those of
// the last valid clock.
constexpr int32_t SecondsOfClock(int32_t hours, int32_t minutes, int32_t seconds) {
  return hours * kSecondsOfClockUnit[0] + minutes * kSecondsOfClockUnit[1] + seconds * kSecondsOfClockUnit[2];
}
constexpr int32_t kLastSecondOfDay =
    SecondsOfClock(kLastOfClockField[0], kLastOfClockField[1], kLastOfClockField[2]);

// (hours * 60 + minutes) * 60 + seconds, or -1 unless 0-23, 0-59, 0-59.
int32_t HmsToSeconds(uint16_t hours, uint16_t minutes, uint16_t seconds);

// The seconds of the day in hundredths of a second, as a Number: every
// value is scaled as it stands, so the invalid marker -1 gives -100 and
// stays visibly out of range.
constexpr double SecondsToHundredths(int32_t secondsOfDay) { return secondsOfDay * 100.0; }

// Fields reach the calendar as their low 16 bits: the field widths keep
// every value within 16 bits, and a negative month, day or time field then
// arrives as a large unsigned value that fails validation.
constexpr uint16_t Low16(int32_t value) { return static_cast<uint16_t>(value); }

// The DayNumber and the SecondsOfDay of fields as read from a text: each
// field as its low 16 bits, the year taken as signed.
inline int32_t FieldsToDayNumber(int32_t year, int32_t month, int32_t day) {
  return CheckedYmdToDayNumber(static_cast<int16_t>(year), Low16(month), Low16(day));
}
inline int32_t FieldsToSeconds(int32_t hours, int32_t minutes, int32_t seconds) {
  return HmsToSeconds(Low16(hours), Low16(minutes), Low16(seconds));
}

} // namespace dts
