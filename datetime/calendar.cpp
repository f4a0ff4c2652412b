#include "calendar.h"

namespace dts {

const uint16_t MonthLengthTable[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

namespace {

// The validation picks its leap rule by the year; the formula picks its
// calendar by the date (15 October 1582). Both agree because 1582 is a
// common year under either rule.
constexpr int16_t kFirstGregorianYear = 1582;
constexpr int16_t kEarliestYear = -4713;

// A year is a multiple of 4 when its two low bits are clear, negative years
// included. A multiple of 4 is one of 100 exactly when it is one of 25, and
// such a year is one of 400 exactly when it is one of 16.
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

// The DayNumber's parts that depend on the month alone, for the months 1
// to 12 of a date: the year shift (January and February count with the
// year before), the switch key's month part and the month term with the
// constant of YmdToDayNumber.
struct MonthPart {
  int32_t yearShift;
  int32_t switchKey;
  int32_t days;
};

constexpr int32_t kDayNumberConstant = 1720994;

constexpr MonthPart MonthPartOf(int32_t month) {
  const int32_t marchMonth = month <= 2 ? month + 12 : month;
  return {month <= 2 ? -1 : 0, marchMonth * 100, MonthTermFormula(marchMonth) + kDayNumberConstant};
}

// Indexed by the month; entry 0 stands for every invalid month.
constexpr MonthPart kMonthParts[13] = {
    {0, 0, 0},       MonthPartOf(1),  MonthPartOf(2),  MonthPartOf(3), MonthPartOf(4),
    MonthPartOf(5),  MonthPartOf(6),  MonthPartOf(7),  MonthPartOf(8), MonthPartOf(9),
    MonthPartOf(10), MonthPartOf(11), MonthPartOf(12),
};

constexpr int32_t kSecondsPerDay = 86400;

// The hundredths of a time of day by their definition: split into hours,
// minutes and seconds, then summed and scaled in doubles.
constexpr double SplitHundredths(int32_t secondsOfDay) {
  const HmsParts parts = SecondsToHms(secondsOfDay);
  return ((parts.hours * 3600.0 + parts.minutes * 60.0) + parts.seconds) * 100.0;
}

// Every step of that sum is an integer far below 2^53, so it is exact and
// equals the seconds scaled: checked here for every time of the day.
constexpr bool SplitEqualsScaledSeconds() {
  for (int32_t seconds = 0; seconds < kSecondsPerDay; ++seconds) {
    if (SplitHundredths(seconds) != SecondsToHundredths(seconds)) {
      return false;
    }
  }
  return true;
}
static_assert(SplitEqualsScaledSeconds(), "the split of a time of day adds up to its seconds exactly");

// The formula's steps after the shift of January and February: `y` the
// shifted year in [-4713, 32767], `monthKey` 100 x the March-based month
// (300 to 1400), `monthDays` the month term plus 1720994, day in [1, 31].
int32_t DayNumberOf(int32_t y, int32_t monthKey, int32_t monthDays, int32_t day) {
  // The switch key orders dates as yyyymmdd: [-47129699, 327671431].
  const int32_t switchKey = monthKey + y * 10000 + day;
  int32_t gregorianCorrection = 0; // B: 0 before the switch, [-244, -10] after
  if (switchKey >= 15821015) {
    const int32_t centuries = y / 100; // A: [15, 327]
    gregorianCorrection = centuries / 4 - centuries + 2;
  }
  // T(365.25 y) exactly, as integer division truncates toward zero:
  // y * 1461 in [-6885693, 47872587], yearDays in [-1721423, 11968146].
  const int32_t yearDays = y * 1461 / 4;
  // monthDays in [1721116, 1721453]; the sum in [0, 13689324].
  return day + yearDays + monthDays + gregorianCorrection;
}

// YmdToDayNumber of an accepted month, its parts taken from the table.
int32_t MonthDayNumber(int16_t year, const MonthPart& part, uint16_t day) {
  const int32_t y = (year < 0 ? year + 1 : year) + part.yearShift;
  return DayNumberOf(y, part.switchKey, part.days, day);
}

} // namespace

// Every condition is evaluated and the results combined, so that mixed
// valid and invalid dates need few branches. An invalid month looks up
// entry 0, a length that no day fits.
int32_t CheckedYmdToDayNumber(int16_t year, uint16_t month, uint16_t day) {
  // month - 1 as unsigned 16 bits: month 0 wraps to 65535 and fails too.
  const bool monthValid = static_cast<uint16_t>(month - 1) <= 11;
  const uint16_t validMonth = monthValid ? month : 0;
  const uint16_t length = MonthLength(year, validMonth);
  const bool valid = (year >= kEarliestYear) & (day != 0) & (day <= length);
  return valid ? MonthDayNumber(year, kMonthParts[validMonth], day) : kInvalidDayNumber;
}

// The Julian-day algorithm as given by Meeus, Astronomical Algorithms
// (2nd ed., 1998), chapter 7, in its form without the shift by 4716 years:
//
//   JD = T(365.25 y) + T(30.6001 (m + 1)) + d + 1720994.5 + B
//
// over a year that starts on 1 March, with T truncating toward zero and B
// the Gregorian correction 2 - A + T(A / 4), A = T(y / 100), from
// 15 October 1582 on. JD is the Julian Date of 0h; the DayNumber, the
// Julian Day Number minus one, is JD - 0.5, hence the constant 1720994.
//
// Truncation (not floor) is what makes the years before 1 work: T(365.25 y)
// for a negative y not divisible by 4 is one more than its floor, which,
// with the shift of negative years by one, gives them the leap years -4,
// -8, ... and runs their numbers on without a gap into the year 1;
// 1 January -4713 lands on 0.
//
// Two stretches share numbers with other dates: 5 to 14 October 1582 are
// Julian dates that get the numbers of 15 to 24 October (the formula only
// switches calendars at 15 October), and the year 0, left as it is by the
// shift, gets the numbers of the year -1.
//
// Ranges for accepted dates (years -4713 to 32767) are given beside each
// step, here and in DayNumberOf; any 16-bit input stays well inside 32
// bits as well.
int32_t YmdToDayNumber(int16_t year, uint16_t month, uint16_t day) {
  int32_t y = year < 0 ? year + 1 : year; // [-4712, 32767]
  int32_t m = month;                      // [1, 12]
  if (m <= 2) {
    y -= 1;
    m += 12;
  }
  // y in [-4713, 32767], m in [3, 14], day in [1, 31].
  return DayNumberOf(y, m * 100, MonthTerm(m) + kDayNumberConstant, day);
}

int32_t HmsToSeconds(uint16_t hours, uint16_t minutes, uint16_t seconds) {
  const bool valid = (hours <= 23) & (minutes <= 59) & (seconds <= 59);
  return valid ? (hours * 60 + minutes) * 60 + seconds : kInvalidSecondsOfDay;
}

} // namespace dts
