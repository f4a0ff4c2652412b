// The host's calendar: fixed dates, its whole range day by day, and
// agreement with the library's own calendar on every date a four-character
// year can spell.
#include <gtest/gtest.h>

#include <string>

#include "host_calendar.h"
#include "host_records.h"
#include "loaded_library.h"

namespace {

TEST(HostCalendar, KnownDates) {
  // Day 0 is 1 January -4713. The year -1 is followed directly by the year 1, so their
  // neighbouring days are 1721422 and 1721423; likewise 4 October 1582 is 2299159 and 15 October
  // is 2299160.
  const struct {
    CalendarDate date;
    int32_t dayNumber;
  } kCases[] = {
      {{2000, 1, 1}, 2451544},
      {{1970, 1, 1}, 2440587},
      {{2004, 2, 29}, 2453064},
      {{2000, 2, 29}, 2451603},
      {{1900, 2, 28}, 2415078},
      {{1600, 2, 29}, 2305506},
      {{1583, 1, 1}, 2299238},
      {{1582, 10, 15}, 2299160},
      {{1582, 10, 4}, 2299159},
      {{1500, 2, 29}, 2268991},
      {{1, 1, 1}, 1721423},
      {{-1, 12, 31}, 1721422},
      {{-1, 1, 1}, 1721058},
      {{-4, 2, 29}, 1720021},
      {{-4712, 1, 1}, 365},
      {{-4713, 12, 31}, 364},
      {{-4713, 1, 1}, 0},
      {{9999, 12, 31}, 5373483},
      {{32767, 12, 31}, 13689324},
      // Julian dates the switch skipped share their days with Gregorian 15-24 October.
      {{1582, 10, 5}, 2299160},
      {{1582, 10, 14}, 2299169},
      // The year 0 stands for -1.
      {{0, 1, 1}, 1721058},
      {{0, 12, 31}, 1721422},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.date.year) + "-" + std::to_string(c.date.month) + "-" +
                 std::to_string(c.date.day));
    EXPECT_EQ(DayNumberFromDate(c.date), c.dayNumber);
  }
}

TEST(HostCalendar, RefusesDatesThatDoNotExist) {
  // 2100 and 1900 have no leap day under the Gregorian century rule; -1 and -5 have none because
  // they are not multiples of four, and 0 has none because it stands for -1. The years -4714 and
  // 32768 lie just outside the range.
  const CalendarDate kCases[] = {{2100, 2, 29},   {1900, 2, 29}, {-1, 2, 29},   {0, 2, 29},    {-5, 2, 29},
                                 {-4714, 12, 31}, {32768, 1, 1}, {2000, 0, 1},  {2000, 13, 1}, {2000, 1, 0},
                                 {2000, 1, 32},   {2001, 4, 31}, {2000, -1, 1}, {2000, 1, -1}};
  for (const CalendarDate& date : kCases) {
    EXPECT_EQ(DayNumberFromDate(date), std::nullopt) << date.year << "-" << date.month << "-" << date.day;
  }
  EXPECT_EQ(DateFromDayNumber(kFirstDayNumber - 1), std::nullopt);
  EXPECT_EQ(DateFromDayNumber(kLastDayNumber + 1), std::nullopt);
}

bool IsNextDate(const CalendarDate& before, const CalendarDate& after) {
  // The one jump inside a month; the day + 1 rule below would refuse it.
  if (before == CalendarDate{1582, 10, 4}) {
    return after == CalendarDate{1582, 10, 15};
  }
  if (after.day != 1) {
    return after.year == before.year && after.month == before.month && after.day == before.day + 1;
  }
  if (after.month != 1) {
    return after.year == before.year && after.month == before.month + 1;
  }
  // Only 1 January is left here. It must follow 31 December, and the year after -1 is 1.
  return before.month == 12 && before.day == 31 && after.year == (before.year == -1 ? 1 : before.year + 1);
}

// Day to date and back over the whole range, each date the day after the
// previous one: no day is lost or doubled, and month lengths hold.
TEST(HostCalendar, EveryDayRoundTripsAndFollowsThePrevious) {
  // A placeholder: the first day is checked against 1 January -4713 itself, not against this date.
  CalendarDate previous{-4714, 12, 31};
  int failures = 0;
  // Ten failures end the loop, since a single fault could otherwise be reported for millions of
  // days.
  for (int32_t day = kFirstDayNumber; day <= kLastDayNumber && failures < 10; ++day) {
    const std::optional<CalendarDate> date = DateFromDayNumber(day);
    // The test for a date comes first because the later conditions dereference it.
    const bool good =
        date && date->year != 0 && DayNumberFromDate(*date) == day &&
        (day == kFirstDayNumber ? *date == CalendarDate{-4713, 1, 1} : IsNextDate(previous, *date));
    if (!good) {
      ++failures;
      ADD_FAILURE() << "day " << day;
    }
    // A day without a date keeps the last known one, so the following day fails as well, being two
    // days past it.
    previous = date.value_or(previous);
  }
}

TEST(HostCalendar, ClockTimes) {
  for (int32_t seconds = 0; seconds <= 86399; ++seconds) {
    const std::optional<ClockTime> time = ClockFromSeconds(seconds);
    ASSERT_TRUE(time);
    ASSERT_EQ(SecondsFromClock(*time), seconds);
  }
  // 13 × 3600 + 45 × 60 + 7 = 49507.
  EXPECT_EQ(SecondsFromClock({13, 45, 7}), 49507);
  // Each time has one field just outside its range, above or below; 24:00:00 is refused too.
  const ClockTime kInvalid[] = {{24, 0, 0}, {0, 60, 0}, {0, 0, 60}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
  for (const ClockTime& time : kInvalid) {
    EXPECT_EQ(SecondsFromClock(time), std::nullopt)
        << time.hours << ":" << time.minutes << ":" << time.seconds;
  }
  EXPECT_FALSE(ClockFromSeconds(-1));
  EXPECT_FALSE(ClockFromSeconds(86400));
}

// "YYYY/MM/DD" with the year in exactly four characters (-999 to 9999).
std::u16string DateText(int year, int month, int day) {
  const int magnitude = year < 0 ? -year : year;
  // Filled with slashes, so positions 4 and 7 already hold the separators and only the other eight
  // are written.
  std::u16string text(10, u'/');
  const auto digit = [](int value) { return static_cast<char16_t>(u'0' + value % 10); };
  // The sign takes the place of the thousands digit: -5 is spelled -005, and 5 is spelled 0005.
  text[0] = year < 0 ? u'-' : digit(magnitude / 1000);
  text[1] = digit(magnitude / 100);
  text[2] = digit(magnitude / 10);
  text[3] = digit(magnitude);
  text[5] = digit(month / 10);
  text[6] = digit(month);
  text[8] = digit(day / 10);
  text[9] = digit(day);
  return text;
}

// The date the library's number for a spelled date should show: the year 0
// is the year -1 (its 29 February, which the library accepts, the day after
// 28 February), and the Julian 5 to 14 October 1582 are Gregorian 15 to 24.
CalendarDate CanonicalDate(const CalendarDate& spelled) {
  if (spelled.year == 0) {
    return spelled.month == 2 && spelled.day == 29 ? CalendarDate{-1, 3, 1}
                                                   : CalendarDate{-1, spelled.month, spelled.day};
  }
  if (spelled.year == 1582 && spelled.month == 10 && spelled.day >= 5 && spelled.day <= 14) {
    // The 5th becomes the 15th and the 14th the 24th, the form in which DateFromDayNumber gives
    // these days back.
    return {1582, 10, spelled.day + 10};
  }
  // Dates that do not exist, such as 30 February, pass unchanged, and DayNumberFromDate then
  // refuses them.
  return spelled;
}

TEST(HostCalendar, AgreesWithTheLibraryOnEveryFourCharacterYear) {
  LoadedLibrary loaded;
  ASSERT_TRUE(loaded.Loaded());
  const FunctionSignature* dateOfText = nullptr;
  std::vector<FunctionSignature> signatures;
  for (const CatalogEntry& entry : loaded.Catalog()) {
    signatures.push_back(ReadSignature(entry));
  }
  // The search waits until the vector is complete, because dateOfText points into it and a later
  // push_back could move the elements.
  for (const FunctionSignature& signature : signatures) {
    dateOfText = signature.name == "DTSToDateW" ? &signature : dateOfText;
  }
  ASSERT_NE(dateOfText, nullptr);
  ASSERT_EQ(dateOfText->result, ValueType::Date);

  Value text;
  text.type = ValueType::String;
  int failures = 0;
  // The limit is looked at once a year, so a year that goes wrong is still listed in full.
  for (int year = -999; year <= 9999 && failures < 10; ++year) {
    for (int month = 1; month <= 12; ++month) {
      // Every month is tried with 31 days, so that impossible dates are compared too.
      for (int day = 1; day <= 31; ++day) {
        text.text = DateText(year, month, day);
        Invocation invocation({text}, ValueType::Date);
        // The status must be kStatusOk even for a date that does not exist; the refusal shows only
        // in the result, as day -1.
        ASSERT_EQ(loaded.Library().callFunction(dateOfText->functionIndex, invocation.Record()), kStatusOk);
        const int32_t library = invocation.Result().day;
        const CalendarDate spelled{year, month, day};
        const CalendarDate canonical = CanonicalDate(spelled);
        const std::optional<int32_t> host = DayNumberFromDate(canonical);
        const std::optional<CalendarDate> shown = DateFromDayNumber(library);
        // When the host knows the date, the numbers must match and the library's number must turn
        // back into the canonical date. Otherwise, as for 2001/02/30, the library must answer -1.
        const bool agree = host ? library == *host && shown == canonical : library == -1;
        if (!agree) {
          ++failures;
          ADD_FAILURE() << year << "/" << month << "/" << day << ": library " << library << ", host "
                        << host.value_or(-1);
        }
      }
    }
  }
}

} // namespace
