#include "calendar.h"

const uint16_t MonthLengthTable[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

namespace {

// The validation picks its leap rule by the year; the formula picks its
// calendar by the date (15 October 1582). Both agree because 1582 is a
// common year under either rule.
constexpr int16_t kFirstGregorianYear = 1582;
constexpr int16_t kEarliestYear = -4713;

bool IsLeapYear(int16_t year) {
  if (year >= kFirstGregorianYear) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  }
  // Julian rule, also for the year 0 and the years before 1 (-4, -8, ...).
  return year % 4 == 0;
}

} // namespace

int32_t CheckedYmdToDayNumber(int16_t year, uint16_t month, uint16_t day) {
  if (year < kEarliestYear) {
    return kInvalidDayNumber;
  }
  // month - 1 as unsigned 16 bits: month 0 wraps to 65535 and fails too.
  if (static_cast<uint16_t>(month - 1) > 11) {
    return kInvalidDayNumber;
  }
  const uint16_t length =
      static_cast<uint16_t>(MonthLengthTable[month] + (month == 2 && IsLeapYear(year) ? 1 : 0));
  if (day == 0 || day > length) {
    return kInvalidDayNumber;
  }
  return YmdToDayNumber(year, month, day);
}

// The classic day-count formula over a year that starts on 1 March, with
// truncation toward zero (not floor) throughout. Truncation is what makes
// the years before 1 work: T(y * 365.25) for a negative y not divisible by
// 4 is one more than its floor, which, with the shift of negative years by
// one, gives them the leap years -4, -8, ... and runs their numbers on
// without a gap into the year 1; 1 January -4713 lands on 0. The constant
// 1720994 (not 1720995) makes the count the Julian Day Number minus one.
//
// Two stretches share numbers with other dates: 5 to 14 October 1582 are
// Julian dates that get the numbers of 15 to 24 October (the formula only
// switches calendars at 15 October), and the year 0, left as it is by the
// shift, gets the numbers of the year -1.
int32_t YmdToDayNumber(int16_t year, uint16_t month, uint16_t day) {
  int32_t y = year < 0 ? year + 1 : year;
  int32_t m = month;
  if (m <= 2) {
    y -= 1;
    m += 12;
  }
  // The switch key, the centuries and y * 365.25 are exact in integers,
  // and C's division truncates toward zero as the formula does: y * 1461 / 4
  // is y * 365.25 truncated. Only the month term needs its double.
  const int32_t switchKey = m * 100 + y * 10000 + day;
  int32_t gregorianCorrection = 0;
  if (switchKey >= 15821015) {
    const int32_t centuries = y / 100;
    gregorianCorrection = centuries / 4 - centuries + 2;
  }
  const int32_t yearDays = y * 1461 / 4;
  const auto monthDays = static_cast<int32_t>((m + 1) * -30.6001);
  return day + yearDays - monthDays + gregorianCorrection + 1720994;
}

int32_t HmsToSeconds(uint16_t hours, uint16_t minutes, uint16_t seconds) {
  if (hours > 23 || minutes > 59 || seconds > 59) {
    return kInvalidSecondsOfDay;
  }
  return (hours * 60 + minutes) * 60 + seconds;
}

HmsParts SecondsToHms(int32_t seconds) {
  return {static_cast<uint16_t>(seconds / 3600), static_cast<uint16_t>((seconds / 60) % 60),
          static_cast<uint16_t>(seconds % 60)};
}
