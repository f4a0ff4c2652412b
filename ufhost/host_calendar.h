// The host's own calendar, for DateTime literals and for showing Date
// results: the Julian calendar up to 4 October 1582 (its dates 5 to 14
// October share their days with Gregorian 15 to 24 October), the Gregorian
// calendar from 15 October 1582. Day numbers count from 1 January -4713
// (day 0); from the year 1 on a day number is the Julian Day Number minus
// one. The years before 1 are -1, -2, ... with the leap years -4, -8, ...;
// the year 0 stands for -1.
#pragma once

#include <cstdint>
#include <optional>

struct CalendarDate {
  int32_t year;
  int32_t month;
  int32_t day;
  bool operator==(const CalendarDate& other) const {
    return year == other.year && month == other.month && day == other.day;
  }
};

constexpr int32_t kFirstDayNumber = 0;       // 1 January -4713
constexpr int32_t kLastDayNumber = 13689324; // 31 December 32767

// The day number of a calendar date, or nothing when the date does not
// exist or lies outside -4713 to 32767.
std::optional<int32_t> DayNumberFromDate(const CalendarDate& date);

// The calendar date of a day number from kFirstDayNumber to kLastDayNumber,
// never the year 0 and never Julian 5 to 14 October 1582; nothing outside
// that range.
std::optional<CalendarDate> DateFromDayNumber(int32_t dayNumber);

struct ClockTime {
  int32_t hours;
  int32_t minutes;
  int32_t seconds;
};

// Seconds since midnight, or nothing unless 00:00:00 to 23:59:59.
std::optional<int32_t> SecondsFromClock(const ClockTime& time);
// The clock time of 0 to 86399 seconds; nothing otherwise.
std::optional<ClockTime> ClockFromSeconds(int32_t secondsOfDay);
