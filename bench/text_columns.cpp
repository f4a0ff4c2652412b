/*
 * Builds four columns of date and time texts: consecutive days, random dates from two ranges of
 * years, and a fixed list. A column stores its texts end to end in `units`, each closed by a zero,
 * and `texts` points into that buffer. One generator with a fixed seed serves the columns in turn,
 * so the texts are the same in every run, and an added or moved draw changes those that follow.
 */
#include "text_columns.h"

#include <cstdint>
#include <cstdio>
#include <random>

namespace {

struct Date {
  int year;
  int month;
  int day;
};

// The library's calendar: Julian leap years before 1582, Gregorian ones
// from 1582 on.
bool IsLeapYear(int year) {
  if (year < 1582) {
    return year % 4 == 0;
  }
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static const int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // `month` must be 1 to 12. February has 29 days in 1500 and 28 in 1900.
  return kLengths[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

Date NextDay(Date date) {
  if (++date.day > DaysInMonth(date.year, date.month)) {
    date.day = 1;
    if (++date.month > 12) {
      date.month = 1;
      ++date.year;
    }
  }
  return date;
}

// A draw below `bound` from the generator's raw output, which the standard
// fixes for every platform (the distributions it leaves to each library).
int Below(std::mt19937& random, int bound) {
  // The remainder lies between 0 and bound - 1, so `bound` must be above zero.
  return static_cast<int>(random() % static_cast<uint32_t>(bound));
}

Date RandomDate(std::mt19937& random, int firstYear, int lastYear) {
  // Braced initialisers are evaluated from left to right, so the year is drawn before the month.
  // The day has to wait, as its bound depends on both.
  Date date{firstYear + Below(random, lastYear - firstYear + 1), 1 + Below(random, 12), 1};
  date.day = 1 + Below(random, DaysInMonth(date.year, date.month));
  return date;
}

void Append(TextColumn& column, const char16_t* text) {
  for (; *text != 0; ++text) {
    column.units.push_back(*text);
  }
  column.units.push_back(0);
}

void AppendDate(TextColumn& column, std::mt19937& random, const Date& date) {
  // Drawn one by one: the order in which a call's arguments are evaluated
  // differs between compilers.
  const int hours = Below(random, 24);
  const int minutes = Below(random, 60);
  const int seconds = Below(random, 60);
  const int hundredths = Below(random, 100);
  // A date with a four-digit year takes 22 characters and a terminator.
  char narrow[32];
  std::snprintf(narrow, sizeof narrow, "%04d/%02d/%02d %02d:%02d:%02d.%02d", date.year, date.month, date.day,
                hours, minutes, seconds, hundredths);
  std::u16string text(narrow, narrow + std::char_traits<char>::length(narrow));
  Append(column, text.c_str());
}

// Points `texts` at each text once `units` holds them all.
void Index(TextColumn& column) {
  const char16_t* start = column.units.data();
  for (std::size_t i = 0; i < column.units.size(); ++i) {
    // A text starts at unit 0 and after each zero that has a unit behind it, so the last zero
    // starts none.
    if (i == 0 || column.units[i - 1] == 0) {
      column.texts.push_back(start + i);
    }
  }
}

} // namespace

// The list covers both sides of the calendar change in October 1582, a leap day, years from 1 to
// 9999, texts with and without hundredths, and one with a T as separator.
const std::vector<const char16_t*> kValidTexts = {
    u"2004/02/29 13:45:07.25", u"1999/12/31 23:59:59", u"2000/01/01 00:00:00.00",
    u"1582/10/15 12:00:00",    u"1582/10/04 06:30:15", u"0001/01/01 00:00:01",
    u"2038/01/19 03:14:07.99", u"1970/01/01 00:00:00", u"2024/07/04T18:05:09",
    u"1900/03/01 09:09:09.09", u"2100/12/31 11:11:11", u"9999/12/31 23:59:59",
    u"2004/06/15 07:07:07.07", u"1066/10/14 16:20:00", u"2026/12/23 17:30:00",
    u"0800/12/25 10:00:00.50",
};

std::vector<TextColumn> MakeTextColumns() {
  std::mt19937 random(20261225);
  std::vector<TextColumn> columns(4);
  columns[0].name = "sorted";
  columns[1].name = "1950-2049";
  columns[2].name = "1000-2499";
  columns[3].name = "16 texts";
  Date day{1950, 1, 1};
  for (std::size_t i = 0; i < kColumnTexts; ++i, day = NextDay(day)) {
    AppendDate(columns[0], random, day);
  }
  for (std::size_t i = 0; i < kColumnTexts; ++i) {
    AppendDate(columns[1], random, RandomDate(random, 1950, 2049));
  }
  for (std::size_t i = 0; i < kColumnTexts; ++i) {
    AppendDate(columns[2], random, RandomDate(random, 1000, 2499));
  }
  for (const char16_t* text : kValidTexts) {
    Append(columns[3], text);
  }
  // Indexing waits until the columns are full, because push_back may move `units` and leave
  // earlier pointers dangling. Returning the vector keeps its elements in place, but a copied
  // TextColumn would still point into the original's units.
  for (TextColumn& column : columns) {
    Index(column);
  }
  return columns;
}
