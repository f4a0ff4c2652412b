#include "calendar.h"

#include <array>

#include "code_layout.h"

namespace dts {

namespace {

constexpr int16_t kEarliestYear = -4713;

// --- Month lengths and leap years --------------------------------------------

// The validation picks its leap rule by the year, the day count below its
// calendar by the date (15 October 1582); both agree because 1582 is a
// common year under either rule.
constexpr int16_t kFirstGregorianYear = 1582;

// Days of each month of a common year, indexed by the month itself;
// entry 0, a length that no day fits, stands for every invalid month. Of
// the days past these only 29 February is a date, in a leap year
// (IsFebruary29).
constexpr uint16_t kMonthLengths[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// 29 February, compared as the fields arrive: a field beyond 16 bits is
// no day of February.
constexpr bool IsFebruary29(int32_t month, int32_t day) { return month == 2 && day == 29; }

// The Julian calendar (every year before 1582, the year 0 and the years
// before 1 among them) makes every year divisible by 4 a leap year. The
// Gregorian calendar (from 1582 on) makes a year a leap year when it is
// divisible by 4 and not by 100, or divisible by 400.
//
// Computed with bits: a year is divisible by 4 when its two low bits are
// clear, negative years included; a multiple of 4 is one of 100 exactly
// when it is one of 25, and such a year is one of 400 exactly when it is
// one of 16.
constexpr bool IsGregorianLeapYear(uint16_t year) {
  return (year & 3) == 0 && (year % 25 != 0 || (year & 15) == 0);
}

constexpr bool IsLeapYear(int16_t year) {
  if (year < kFirstGregorianYear) {
    return (year & 3) == 0;
  }
  return IsGregorianLeapYear(static_cast<uint16_t>(year));
}

// --- The day count -----------------------------------------------------------
//
// The Julian-day algorithm as given by Meeus, Astronomical Algorithms
// (2nd ed., 1998), chapter 7, in its form without the shift by 4716 years:
//
//   JD = T(365.25 y) + T(30.6001 (m + 1)) + d + 1720994.5 + B
//
// over a year that starts on 1 March, where January and February are the
// months 13 and 14 of the year before, with T truncating toward zero and B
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
// Julian dates that get the numbers of 15 to 24 October (the count only
// switches calendars at 15 October), and the year 0, left as it is by the
// shift, gets the numbers of the year -1.

constexpr int32_t kDayNumberConstant = 1720994;
// 365.25 days a year, four years at a time, so that the year term is exact
// in integers.
constexpr int32_t kDaysOfFourYears = 4 * 365 + 1;

// The month term T((m + 1) * 30.6001) of a March-based month m, computed
// as the host's day count states it: less the truncation of
// (m + 1) * -30.6001. Negating a factor negates an IEEE product exactly,
// and truncation toward zero is odd, so the two forms are one value; the
// test of the day count against its double-precision definition holds
// both to it.
constexpr int32_t MonthTerm(int32_t marchMonth) { return -static_cast<int32_t>((marchMonth + 1) * -30.6001); }

// The switch key orders the dates of accepted months and days (1 to 12, 1
// to 31) by year, month and day, the year taken as signed: 15 October
// 1582, the first Gregorian date, and every date after it have a key at
// least kFirstGregorianKey. Made of the fields as read, not the
// March-based ones: January and February 1583, counted with the
// March-based year 1582, are past the switch either way.
constexpr int32_t YearKey(int16_t year) { return static_cast<int32_t>(static_cast<uint32_t>(year) << 16); }
constexpr int32_t MonthKey(int32_t month) { return month << 8; }
constexpr int32_t kFirstGregorianKey = YearKey(kFirstGregorianYear) + MonthKey(10) + 15;

// --- One row per month: the validation and the day count ---------------------
//
// What the validation and the day count take from the month alone, looked
// up once: the month term with the constant, the month's length in a
// common year and the year shift (January and February count with the year
// before). Eight bytes, so that a row's address is an index scaled as one
// addressing mode takes it.
struct MonthRow {
  int32_t days;
  uint16_t length;
  int16_t yearShift;
};
static_assert(sizeof(MonthRow) == 8, "a row is indexed by a scale of 8");

constexpr MonthRow MonthRowOf(int32_t month) {
  const int32_t marchMonth = month <= 2 ? month + 12 : month;
  return {MonthTerm(marchMonth) + kDayNumberConstant, kMonthLengths[month],
          static_cast<int16_t>(month <= 2 ? -1 : 0)};
}

// Indexed by the month and built at compile time; row 0 (of length 0)
// stands for every invalid month, so that a lookup is safe for any month.
constexpr std::size_t kMonthRowCount = 13;
constexpr std::array<MonthRow, kMonthRowCount> MonthRows() {
  std::array<MonthRow, kMonthRowCount> rows{};
  for (int32_t month = 1; month <= 12; ++month) {
    rows[static_cast<std::size_t>(month)] = MonthRowOf(month);
  }
  return rows;
}
constexpr std::array<MonthRow, kMonthRowCount> kMonthRows = MonthRows();

constexpr bool IsMonth(int32_t month) { return static_cast<uint32_t>(month - 1) < kMonthRowCount - 1; }

// Any month, a negative one as a large unsigned value.
const MonthRow& RowOfMonth(int32_t month) {
  const auto index = static_cast<uint32_t>(month);
  return kMonthRows[DTS_RARELY(index >= kMonthRowCount) ? 0 : index];
}

// Whether `day` lies in the row's month in a common year; an invalid
// month has the length 0.
bool IsDayOfMonth(const MonthRow& row, int32_t day) {
  // day - 1 as unsigned: day 0 and every negative day wrap past any length.
  return static_cast<uint32_t>(day - 1) < row.length;
}

// The day count of a date with a month from 1 to 12 (row 0 gives a number
// of no meaning). Ranges for accepted dates (years -4713 to 32767) are
// given beside each step; any 16-bit input stays well inside 32 bits as
// well.
// -B, the Gregorian correction of a March-based year from 1582 on, negated:
// [10, 244]. A: [15, 327]; A - T(A / 4) - 2 is T((3A - 5) / 4) for every
// A from 0 on, with one multiplication by 3 and one shift (3A - 5 stays
// below 2^27 for any 32-bit y). Divided as unsigned, as y is positive
// where the correction counts; for a negative y it is masked off.
int32_t NegatedGregorianCorrection(int32_t y) {
  const auto centuries = static_cast<int32_t>(static_cast<uint32_t>(y) / 100);
  return (3 * centuries - 5) >> 2;
}

// Every date of a year from 1 to 32767 other than 1582 lies wholly in one
// calendar: the Julian one before 1582, the Gregorian one after it (January
// and February of 1583 count with the March-based year 1582, past the
// switch). No year before 1 is shifted.
constexpr bool IsWithinOneCalendar(int32_t year) {
  return static_cast<uint32_t>(year - 1) < INT16_MAX && year != kFirstGregorianYear;
}

// What the day count takes from the year: the March-based year y, a bias
// that makes T(365.25 y) of a floor division, and a mask of the Gregorian
// correction, all bits set from the switch on, else none.
struct YearTerms {
  int32_t y;
  int32_t bias;
  int32_t gregorianMask;
};

// A year within one calendar, where most dates a host meets lie, is told
// its calendar by the year alone; any other by the switch key, and its y,
// shifted past the gap at 0, may be negative: T truncates toward zero,
// one more than the floor for a negative y not divisible by 4.
YearTerms YearTermsAcrossCalendars(int16_t year, uint16_t month, const MonthRow& row, uint16_t day) {
  const int32_t y = year + static_cast<int32_t>(year < 0) + row.yearShift;
  return {y, y < 0 ? 3 : 0,
          -static_cast<int32_t>(YearKey(year) + MonthKey(month) + day >= kFirstGregorianKey)};
}
// The mask is the sign of kFirstGregorianYear - year, as an arithmetic
// shift spreads it.
YearTerms YearTermsWithinOneCalendar(int32_t year, const MonthRow& row) {
  return {year + row.yearShift, 0, (kFirstGregorianYear - year) >> 31};
}

// The one day count of the year's terms. It asks no branch which calendar
// a date of a year within one calendar is in, so that a column of dates on
// both sides of the switch costs no mispredictions: the Gregorian
// correction is masked. y in [-4713, 32767]; y * 1461 + bias in
// [-6885690, 47872587], the year term in [-1721423, 11968146]; row.days
// in [1721116, 1721453], day in [1, 31]; the sum in [0, 13689324].
int32_t DayNumber(const YearTerms& terms, const MonthRow& row, int32_t day) {
  const int32_t yearDays = (terms.y * kDaysOfFourYears + terms.bias) >> 2;
  return day + row.days + yearDays - (NegatedGregorianCorrection(terms.y) & terms.gregorianMask);
}

// 29 February of a leap year, the one date past its month's length in a
// common year. A year beyond 16 bits is taken as its low 16 bits here; no
// caller takes such a year as common.
constexpr bool IsLeapDay(int32_t year, int32_t month, int32_t day) {
  return IsFebruary29(month, day) && IsLeapYear(static_cast<int16_t>(year));
}

} // namespace

// A common date is validated by one comparison of its day with its
// month's length in a common year, which only 29 February of a leap year
// passes otherwise, and its calendar is told by its year.
bool CommonDayNumber(int32_t year, int32_t month, int32_t day, int32_t& dayNumber) {
  if (DTS_RARELY(!IsMonth(month))) {
    return false;
  }
  const MonthRow& row = kMonthRows[static_cast<uint32_t>(month)];
  if (DTS_RARELY(!IsDayOfMonth(row, day)) && !IsLeapDay(year, month, day)) {
    return false;
  }
  if (DTS_RARELY(!IsWithinOneCalendar(year))) {
    return false;
  }
  dayNumber = DayNumber(YearTermsWithinOneCalendar(year, row), row, day);
  return true;
}

// An uncommon date is valid when its day lies in its month, 29 February
// only in a leap year, and its year is from -4713 on; its calendar is told
// by the switch key.
int32_t UncommonDayNumber(int16_t year, uint16_t month, uint16_t day) {
  const MonthRow& row = RowOfMonth(month);
  if (!(IsDayOfMonth(row, day) || IsLeapDay(year, month, day)) || year < kEarliestYear) {
    return kInvalidDayNumber;
  }
  return DayNumber(YearTermsAcrossCalendars(year, month, row, day), row, day);
}

int32_t CheckedYmdToDayNumber(int16_t year, uint16_t month, uint16_t day) {
  int32_t dayNumber = kInvalidDayNumber;
  return CommonDayNumber(year, month, day, dayNumber) ? dayNumber : UncommonDayNumber(year, month, day);
}

int32_t HmsToSeconds(uint16_t hours, uint16_t minutes, uint16_t seconds) {
  const bool valid =
      hours <= kLastOfClockField[0] && minutes <= kLastOfClockField[1] && seconds <= kLastOfClockField[2];
  return valid ? SecondsOfClock(hours, minutes, seconds) : kInvalidSecondsOfDay;
}

} // namespace dts
