#include "calendar.h"

const uint16_t MonthLengthTable[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

namespace {

// The validation picks its leap rule by the year; the formula picks its
// calendar by the date (15 October 1582). Both agree because 1582 is a
// common year under either rule.
constexpr int16_t kFirstGregorianYear = 1582;
constexpr int16_t kEarliestYear = -4713;

// Without divisions: a year is a multiple of 4 when its two low bits are
// clear, negative years included. A multiple of 4 is one of 100 exactly
// when it is one of 25, and such a year is one of 400 exactly when it is
// one of 16.
bool IsLeapYear(int16_t year) {
  const bool multipleOf4 = (year & 3) == 0;
  if (year < kFirstGregorianYear) {
    // Julian rule, also for the year 0 and the years before 1 (-4, -8, ...).
    return multipleOf4;
  }
  const auto positiveYear = static_cast<uint16_t>(year);
  return multipleOf4 && (positiveYear % 25 != 0 || (positiveYear & 15) == 0);
}

// The days of a month from 1 to 12 in the given year.
uint16_t MonthLength(int16_t year, uint16_t month) {
  return static_cast<uint16_t>(MonthLengthTable[month] + (month == 2 && IsLeapYear(year) ? 1 : 0));
}

// T((m + 1) * 30.6001) for a month of a year that starts on 1 March, where
// January and February are the months 13 and 14 of the year before.
constexpr int32_t MonthTermFormula(int32_t marchMonth) {
  return -static_cast<int32_t>((marchMonth + 1) * -30.6001);
}

// The same term for the months 3 to 14, which every accepted date has.
constexpr int32_t kFirstMarchMonth = 3;
constexpr int32_t kLastMarchMonth = 14;
constexpr int32_t kMonthTerms[12] = {122, 153, 183, 214, 244, 275, 306, 336, 367, 397, 428, 459};

constexpr bool MonthTermsMatchFormula() {
  for (int32_t m = kFirstMarchMonth; m <= kLastMarchMonth; ++m) {
    if (kMonthTerms[m - kFirstMarchMonth] != MonthTermFormula(m)) {
      return false;
    }
  }
  return true;
}
static_assert(MonthTermsMatchFormula(), "the month table holds the formula's truncated products");

int32_t MonthTerm(int32_t marchMonth) {
  if (marchMonth < kFirstMarchMonth || marchMonth > kLastMarchMonth) {
    return MonthTermFormula(marchMonth);
  }
  return kMonthTerms[marchMonth - kFirstMarchMonth];
}

} // namespace

// The conditions are combined rather than tested one after the other, so
// that mixed valid and invalid dates need few branches. An invalid month
// looks up entry 0, a length that no day fits.
int32_t CheckedYmdToDayNumber(int16_t year, uint16_t month, uint16_t day) {
  // month - 1 as unsigned 16 bits: month 0 wraps to 65535 and fails too.
  const bool monthValid = static_cast<uint16_t>(month - 1) <= 11;
  const uint16_t length = MonthLength(year, monthValid ? month : 0);
  const bool valid = (year >= kEarliestYear) & (day != 0) & (day <= length);
  return valid ? YmdToDayNumber(year, month, day) : kInvalidDayNumber;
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
  // is y * 365.25 truncated.
  const int32_t switchKey = m * 100 + y * 10000 + day;
  int32_t gregorianCorrection = 0;
  if (switchKey >= 15821015) {
    const int32_t centuries = y / 100;
    gregorianCorrection = centuries / 4 - centuries + 2;
  }
  const int32_t yearDays = y * 1461 / 4;
  return day + yearDays + MonthTerm(m) + gregorianCorrection + 1720994;
}

int32_t HmsToSeconds(uint16_t hours, uint16_t minutes, uint16_t seconds) {
  const bool valid = (hours <= 23) & (minutes <= 59) & (seconds <= 59);
  return valid ? (hours * 60 + minutes) * 60 + seconds : kInvalidSecondsOfDay;
}
