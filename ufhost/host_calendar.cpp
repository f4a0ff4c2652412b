#include "host_calendar.h"

namespace {

// The classic integer Julian Day Number formulas (astronomical years, in
// which the year 0 exists), with floor division: every intermediate value
// below is non-negative across the supported range.
enum class Calendar { Julian, Gregorian };

int64_t JulianDayNumber(Calendar calendar, int64_t year, int64_t month, int64_t day) {
  const int64_t shift = (14 - month) / 12; // January and February end the year before
  const int64_t y = year + 4800 - shift;
  const int64_t m = month + 12 * shift - 3;
  const int64_t common = day + (153 * m + 2) / 5 + 365 * y + y / 4;
  return calendar == Calendar::Gregorian ? common - y / 100 + y / 400 - 32045 : common - 32083;
}

CalendarDate DateFromJulianDayNumber(Calendar calendar, int64_t jdn) {
  int64_t centuries = 0;
  int64_t c = jdn + 32082;
  if (calendar == Calendar::Gregorian) {
    const int64_t a = jdn + 32044;
    centuries = (4 * a + 3) / 146097;
    c = a - 146097 * centuries / 4;
  }
  const int64_t d = (4 * c + 3) / 1461;
  const int64_t e = c - 1461 * d / 4;
  const int64_t m = (5 * e + 2) / 153;
  return {static_cast<int32_t>(100 * centuries + d - 4800 + m / 10),
          static_cast<int32_t>(m + 3 - 12 * (m / 10)), static_cast<int32_t>(e - (153 * m + 2) / 5 + 1)};
}

constexpr int64_t kGregorianStart = 2299161; // JDN of 15 October 1582
constexpr int32_t kDayOfYearOne = 1721423;   // 1 January 1
// The years before 1 run as astronomical Julian years with the year 0 left
// out: the day number of a date of a negative year is its Julian Day Number
// plus the 366 days of the astronomical year 0, less one.
constexpr int64_t kNegativeYearOffset = 365;

bool IsLeap(Calendar calendar, int32_t year) {
  if (calendar == Calendar::Gregorian) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  }
  return year % 4 == 0;
}

int32_t DaysInMonth(Calendar calendar, int32_t year, int32_t month) {
  static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(calendar, year) ? 29 : kDays[month - 1];
}

// The Julian calendar holds every date before 15 October 1582 (including
// 5 to 14 October, which it shares with the days after the switch).
Calendar CalendarOf(int32_t year, int32_t month, int32_t day) {
  const bool beforeSwitch = year < 1582 || (year == 1582 && (month < 10 || (month == 10 && day < 15)));
  return beforeSwitch ? Calendar::Julian : Calendar::Gregorian;
}

} // namespace

std::optional<int32_t> DayNumberFromDate(const CalendarDate& date) {
  const int32_t year = date.year == 0 ? -1 : date.year;
  if (year < -4713 || year > 32767 || date.month < 1 || date.month > 12) {
    return std::nullopt;
  }
  const Calendar calendar = CalendarOf(year, date.month, date.day);
  if (date.day < 1 || date.day > DaysInMonth(calendar, year, date.month)) {
    return std::nullopt;
  }
  const int64_t jdn = JulianDayNumber(calendar, year, date.month, date.day);
  return static_cast<int32_t>(year < 0 ? jdn + kNegativeYearOffset : jdn - 1);
}

std::optional<CalendarDate> DateFromDayNumber(int32_t dayNumber) {
  if (dayNumber < kFirstDayNumber || dayNumber > kLastDayNumber) {
    return std::nullopt;
  }
  if (dayNumber < kDayOfYearOne) {
    return DateFromJulianDayNumber(Calendar::Julian, dayNumber - kNegativeYearOffset);
  }
  const int64_t jdn = int64_t{dayNumber} + 1;
  return DateFromJulianDayNumber(jdn < kGregorianStart ? Calendar::Julian : Calendar::Gregorian, jdn);
}

std::optional<int32_t> SecondsFromClock(const ClockTime& time) {
  if (time.hours < 0 || time.hours > 23 || time.minutes < 0 || time.minutes > 59 || time.seconds < 0 ||
      time.seconds > 59) {
    return std::nullopt;
  }
  return (time.hours * 60 + time.minutes) * 60 + time.seconds;
}

std::optional<ClockTime> ClockFromSeconds(int32_t secondsOfDay) {
  if (secondsOfDay < 0 || secondsOfDay > 86399) {
    return std::nullopt;
  }
  return ClockTime{secondsOfDay / 3600, secondsOfDay / 60 % 60, secondsOfDay % 60};
}
