// Day numbers and seconds of the day: the reference dates, every accepted
// date of the whole range against a day-by-day count of its own, and the
// rejected neighbours of every month of every year.

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "datetime/calendar.h"

namespace {

using namespace dts;

struct DateCase {
  int16_t year;
  uint16_t month;
  uint16_t day;
  int32_t dayNumber;
};

constexpr DateCase kDateCases[] = {
    {2000, 1, 1, 2451544},   {1970, 1, 1, 2440587},   {1999, 12, 31, 2451543}, {2000, 2, 29, 2451603},
    {2004, 2, 29, 2453064},  {2100, 2, 29, -1},       {1900, 2, 28, 2415078},  {1900, 2, 29, -1},
    {1600, 2, 29, 2305506},  {1583, 1, 1, 2299238},   {1582, 12, 31, 2299237}, {1582, 10, 15, 2299160},
    {1582, 10, 14, 2299169}, {1582, 10, 10, 2299165}, {1582, 10, 5, 2299160},  {1582, 10, 4, 2299159},
    {1500, 2, 29, 2268991},  {1, 1, 1, 1721423},      {0, 1, 1, 1721058},      {0, 2, 29, 1721117},
    {0, 3, 1, 1721117},      {-1, 1, 1, 1721058},     {-1, 2, 29, -1},         {-1, 12, 31, 1721422},
    {-4, 2, 29, 1720021},    {-4, 3, 1, 1720022},     {-5, 2, 29, -1},         {-4712, 1, 1, 365},
    {-4713, 12, 31, 364},    {-4713, 1, 2, 1},        {-4713, 1, 1, 0},        {-4714, 12, 31, -1},
    {2000, 0, 1, -1},        {2000, 13, 1, -1},       {2000, 65535, 1, -1},    {2000, 1, 0, -1},
    {2000, 1, 32, -1},       {2001, 4, 31, -1},       {9999, 12, 31, 5373483}, {32767, 12, 31, 13689324},
    {-32768, 1, 1, -1},      {2000, 1, 65535, -1},
};

TEST(CalendarTest, ReferenceDates) {
  for (const DateCase& c : kDateCases) {
    EXPECT_EQ(CheckedYmdToDayNumber(c.year, c.month, c.day), c.dayNumber)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

struct TimeCase {
  uint16_t hours;
  uint16_t minutes;
  uint16_t seconds;
  int32_t secondsOfDay;
};

constexpr TimeCase kTimeCases[] = {
    {0, 0, 0, 0},        {0, 0, 1, 1},      {1, 0, 0, 3600},   {13, 45, 7, 49507},
    {23, 59, 59, 86399}, {24, 0, 0, -1},    {12, 60, 0, -1},   {12, 0, 60, -1},
    {65535, 0, 0, -1},   {0, 65535, 0, -1}, {0, 0, 65535, -1}, {99, 99, 99, -1},
};

TEST(CalendarTest, ClockTimes) {
  for (const TimeCase& c : kTimeCases) {
    EXPECT_EQ(HmsToSeconds(c.hours, c.minutes, c.seconds), c.secondsOfDay)
        << c.hours << ":" << c.minutes << ":" << c.seconds;
  }
}

// Every time of the day, and its hundredths as the sum of its parts
// scaled in doubles, which the plain product must equal exactly.
TEST(CalendarTest, EveryClockTimeAndItsHundredths) {
  int32_t expected = 0;
  for (uint16_t h = 0; h < 24; ++h) {
    for (uint16_t m = 0; m < 60; ++m) {
      for (uint16_t s = 0; s < 60; ++s, ++expected) {
        ASSERT_EQ(HmsToSeconds(h, m, s), expected);
        ASSERT_EQ(SecondsToHundredths(expected), ((h * 3600.0 + m * 60.0) + s) * 100.0);
      }
    }
  }
}

struct HundredthsCase {
  int32_t seconds;
  double hundredths;
};

// Outside the day every value is scaled as it stands, the invalid marker
// among them.
constexpr HundredthsCase kHundredthsCases[] = {
    {-1, -100.0},
    {86400, 8640000.0},
    {-3661, -366100.0},
    {INT32_MAX, 214748364700.0},
    {INT32_MIN, -214748364800.0},
};

TEST(CalendarTest, HundredthsOutsideTheDay) {
  for (const HundredthsCase& c : kHundredthsCases) {
    EXPECT_EQ(SecondsToHundredths(c.seconds), c.hundredths) << c.seconds;
  }
}

// The day count as its classic double-precision definition: the switch
// key, the centuries, y * 365.25 and (m + 1) * -30.6001 in doubles, each
// truncated toward zero. The library computes the same values in exact
// arithmetic and from a table; this holds every accepted date among every
// year, every month a date can bring and well beyond, and days in and out
// of range, to the definition.
int32_t DoublePrecisionDayCount(int16_t year, uint16_t month, uint16_t day) {
  auto y = static_cast<int16_t>(year < 0 ? year + 1 : year);
  uint16_t m = month;
  if (m <= 2) {
    y = static_cast<int16_t>(y - 1);
    m = static_cast<uint16_t>(m + 12);
  }
  const double switchKey = m * 100.0 + y * 10000.0 + day;
  int32_t correction = 0;
  if (switchKey >= 15821015.0) {
    const auto centuries = static_cast<int32_t>(y / 100.0);
    correction = centuries / 4 - centuries + 2;
  }
  return day + static_cast<int32_t>(y * 365.25) - static_cast<int32_t>((m + 1) * -30.6001) + correction +
         1720994;
}

TEST(CalendarTest, DayCountEqualsItsDoublePrecisionDefinition) {
  static constexpr uint16_t kDays[] = {0, 1, 2, 15, 28, 29, 30, 31, 32, 100, 65535};
  static constexpr uint16_t kLargeMonths[] = {100, 1000, 32768, 65534, 65535};
  const auto check = [](int16_t year, uint16_t month) {
    for (uint16_t day : kDays) {
      const int32_t dayNumber = CheckedYmdToDayNumber(year, month, day);
      if (dayNumber != kInvalidDayNumber) {
        ASSERT_EQ(dayNumber, DoublePrecisionDayCount(year, month, day)) << year << "-" << month << "-" << day;
      }
    }
  };
  for (int32_t year = INT16_MIN; year <= INT16_MAX; ++year) {
    for (uint16_t month = 0; month <= 20; ++month) {
      check(static_cast<int16_t>(year), month);
    }
    for (uint16_t month : kLargeMonths) {
      check(static_cast<int16_t>(year), month);
    }
  }
}

// An independent calendar: its own leap rule (floored remainders, so it
// needs no care for negative years) and a running count of days.
bool ReferenceLeap(int year) {
  const auto divisible = [year](int by) { return ((year % by) + by) % by == 0; };
  if (year < 1582) {
    return divisible(4);
  }
  return (divisible(4) && !divisible(100)) || divisible(400);
}

int ReferenceMonthLength(int year, int month) {
  static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return kLengths[month - 1] + (month == 2 && ReferenceLeap(year) ? 1 : 0);
}

// A common date, a valid date of a year from 1 to 32767 but 1582, is
// taken with the number every date gets; every other date, valid or not,
// and every field beyond 16 bits, is left to UncommonDayNumber, which
// gives every date its number.
TEST(CalendarTest, CommonDatesAloneAreTakenInline) {
  for (int32_t year = -4720; year <= 32767 + 3; ++year) {
    for (int32_t month = -1; month <= 14; ++month) {
      for (int32_t day = -1; day <= 33; ++day) {
        const bool common = year >= 1 && year <= 32767 && year != 1582 && month >= 1 && month <= 12 &&
                            day >= 1 && day <= ReferenceMonthLength(year, month);
        const auto y = static_cast<int16_t>(year);
        const auto m = static_cast<uint16_t>(month);
        const auto d = static_cast<uint16_t>(day);
        const int32_t expected = CheckedYmdToDayNumber(y, m, d);
        int32_t dayNumber = -7;
        const bool taken = CommonDayNumber(year, month, day, dayNumber);
        if (taken != common || (taken && dayNumber != expected) || (!taken && dayNumber != -7) ||
            UncommonDayNumber(y, m, d) != expected) {
          FAIL() << year << "-" << month << "-" << day << ": taken " << taken << " as " << dayNumber
                 << ", uncommon " << UncommonDayNumber(y, m, d) << ", expected " << expected;
        }
      }
    }
  }
  static constexpr int32_t kBeyond16Bits[][3] = {
      {65536 + 2004, 2, 28}, {2004, 65536 + 2, 28}, {2004, 2, 65536 + 28}};
  for (const auto& fields : kBeyond16Bits) {
    int32_t dayNumber = -7;
    EXPECT_EQ(CommonDayNumber(fields[0], fields[1], fields[2], dayNumber), false)
        << fields[0] << "-" << fields[1];
    EXPECT_EQ(dayNumber, -7);
  }
}

// Walks every accepted date from 1 January -4713 to 31 December 32767 and
// expects the running count, which skips ten numbers back at 15 October
// 1582 (5 to 14 October are accepted Julian dates that share the numbers
// of 15 to 24 October) and replays the year -1 for the year 0 (whose
// 29 February is 1 March). For every year it also expects -1 for day 0 and
// the day after the last of each month, and for months 0 and 13.
TEST(CalendarTest, EveryDateOfTheRange) {
  const auto started = std::chrono::steady_clock::now();
  int32_t next = 0;              // the number of the next date in the walk
  int32_t yearMinusOneStart = 0; // 1 January -1, replayed for the year 0
  int64_t accepted = 0;
  for (int year = -4713; year <= 32767; ++year) {
    const auto y = static_cast<int16_t>(year);
    if (year == -1) {
      yearMinusOneStart = next;
    }
    int32_t number = year == 0 ? yearMinusOneStart : next;
    for (int month = 1; month <= 12; ++month) {
      const int length = ReferenceMonthLength(year, month);
      const auto m = static_cast<uint16_t>(month);
      for (int day = 1; day <= length; ++day) {
        if (year == 1582 && month == 10 && day == 15) {
          number -= 10;
        }
        // The year 0 counts as the common year -1: its 29 February is the
        // number of 1 March, which then follows without a step.
        const bool leapDayOfYearZero = year == 0 && month == 2 && day == 29;
        const int32_t got = CheckedYmdToDayNumber(y, m, static_cast<uint16_t>(day));
        if (got != number) {
          FAIL() << year << "-" << month << "-" << day << " gives " << got << ", expected " << number;
        }
        ++accepted;
        if (!leapDayOfYearZero) {
          ++number;
        }
      }
      if (CheckedYmdToDayNumber(y, m, 0) != -1 ||
          CheckedYmdToDayNumber(y, m, static_cast<uint16_t>(length + 1)) != -1) {
        FAIL() << year << "-" << month << ": day 0 or day " << length + 1 << " accepted";
      }
    }
    if (CheckedYmdToDayNumber(y, 0, 1) != -1 || CheckedYmdToDayNumber(y, 13, 1) != -1) {
      FAIL() << year << ": month 0 or 13 accepted";
    }
    if (year != 0) {
      next = number;
    }
  }
  EXPECT_EQ(next, 13689325); // one past 31 December 32767
  EXPECT_EQ(accepted, 13689325 + 366 + 10);
  for (int year = -32768; year < -4713; ++year) {
    const auto y = static_cast<int16_t>(year);
    if (CheckedYmdToDayNumber(y, 1, 1) != -1 || CheckedYmdToDayNumber(y, 12, 31) != -1) {
      FAIL() << year << " accepted";
    }
  }
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  std::printf("%lld accepted dates walked in %lld ms\n", static_cast<long long>(accepted),
              static_cast<long long>(elapsed.count()));
  RecordProperty("accepted_dates", static_cast<int>(accepted));
}

} // namespace
