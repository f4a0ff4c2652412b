// Day numbers and seconds of the day from calendar dates and clock times.
//
// A DayNumber is the Julian Day Number minus one for dates from the year 1
// on; it counts on without a gap backwards to 1 January -4713 (0). Dates
// follow the Julian calendar up to 14 October 1582 and the Gregorian one
// from 15 October 1582. -1 marks an invalid date or time.
#pragma once

#include <cstdint>

namespace dts {

constexpr int32_t kInvalidDayNumber = -1;
constexpr int32_t kInvalidSecondsOfDay = -1;

// Days of each month of a common year, indexed by the month itself
// (entry 0, a length that no day fits, stands for every invalid month).
extern const uint16_t MonthLengthTable[13];

// The DayNumber of an accepted date (years -4713 to 32767), else -1.
// Month and day are unsigned, so a negative field arrives as a large value.
int32_t CheckedYmdToDayNumber(int16_t year, uint16_t month, uint16_t day);

// The day-count formula behind it, without validation.
int32_t YmdToDayNumber(int16_t year, uint16_t month, uint16_t day);

// (hours * 60 + minutes) * 60 + seconds, or -1 unless 0-23, 0-59, 0-59.
int32_t HmsToSeconds(uint16_t hours, uint16_t minutes, uint16_t seconds);

struct HmsParts {
  uint16_t hours;
  uint16_t minutes;
  uint16_t seconds;
};

// Splits a count of seconds from 0 on; each part is kept in 16 bits.
constexpr HmsParts SecondsToHms(int32_t seconds) {
  return {static_cast<uint16_t>(seconds / 3600), static_cast<uint16_t>((seconds / 60) % 60),
          static_cast<uint16_t>(seconds % 60)};
}

// The seconds of the day in hundredths of a second, as a Number: within a
// day the product equals the sum of the split's parts scaled (checked in
// calendar.cpp for every time of the day). Outside it, the invalid marker
// -1 above all, the 16-bit split would wrap into a plausible-looking time,
// so the value is scaled as it stands and stays visibly out of range.
constexpr double SecondsToHundredths(int32_t secondsOfDay) { return secondsOfDay * 100.0; }

// Fields reach the calendar as their low 16 bits: the field widths keep
// every value within 16 bits, and a negative month, day or time field then
// arrives as a large unsigned value that fails validation.
constexpr uint16_t Low16(int32_t value) { return static_cast<uint16_t>(value); }

} // namespace dts
