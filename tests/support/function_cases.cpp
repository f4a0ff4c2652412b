#include "function_cases.h"

#include <climits>
#include <type_traits>

namespace function_cases {

namespace {

// 2453064 is 29 February 2004, 2453005 1 January 2004, 2453044 9 February
// 2004, 2451603 29 February 2000 and 1721423 1 January of the year 1.
constexpr FullCase kFull[] = {
    {u"2004/02/29 13:45:07.25", 2453064, u"13:45:07.25", 4950725, 2453064, 49507, 49507},
    {u"2004/02/29 13:45:07", 2453064, u"13:45:07", 4950700, 2453064, 49507, 49507},
    {u"2004/02/29 00:00:00.00", 2453064, u"00:00:00.00", 0, 2453064, 0, 0},
    {u"2000/02/29 23:59:59.99", 2451603, u"23:59:59.99", 8639999, 2451603, 86399, 86399},
    {u"2004/02/29T13:45:07", 2453064, u"13:45:07", 4950700, 2453064, 49507, 49507},
    {u"2004-02-29 13:45:07", 2453005, u"13:45:07", 4950700, 2453064, 49507, 49507},
    {u"2004/2/9 08:30:00.00", 2453044, u":30:00.00", 0, -1, 0, 0},
    {u"1900/02/29 00:00:00", -1, u"00:00:00", 0, -1, 0, 0},
    {u"2004/02/29 24:00:00", 2453064, u"24:00:00", 8640000, 2453064, -1, -1},
    {u"2004/02/29 13:45:60", 2453064, u"13:45:60", 4956000, 2453064, -1, -1},
    {u"2004/02/29 99:99:99.99", 2453064, u"99:99:99.99", 36243999, 2453064, -1, -1},
    {u"2004/02/29 -1:45:07", 2453064, u"-1:45:07", -89300, 2453064, -1, -1},
    {u"abcdefghijklmnopqrs", 1721423, u"lmnopqrs", 0, -1, 0, 0},
    {u"1582/10/14 12:00:00", 2299169, u"12:00:00", 4320000, 2299169, 43200, 43200},
    {u"-471/01/01 00:00:01", 1549391, u"00:00:01", 100, 1549391, 1, 1},
};

// The date scan: defaults for the fields not read, white space skipped
// before a number only, widths counted with the sign, ASCII classes only.
constexpr DateCase kDate[] = {
    {u"2004/02/29", 2453064},
    {u"2004/2/9", 2453044},
    {u"2004/ 2/ 9", 2453044},
    {u" 2004/02/29", 2453064},
    {u"\t\n\v\f\r 2004/02/29", 2453064},
    {u"2004 /02/29", 2453005},
    {u"2004-02-29", 2453005},
    {u"2004/02", 2453036},
    {u"2004/", 2453005},
    {u"2004", 2453005},
    {u"99999/01/01", 5373119},
    {u"+200/1/1", 1794107},
    {u"-4713/01/01", 1549391}, // the year is cut to -471
    {u"-1/1/1", 1721058},
    {u"0/2/29", 1721117},
    {u"2004/13/01", -1},
    {u"2004/02/30", -1},
    {u"2004/-2/01", -1},
    {u"2004/02/-1", -1},
    {u"2004/+2/+9", 2453044},
    {u"2004/02/290", 2453064}, // the day's width ends the scan
    {u"+-20/1/1", 1721423},
    {u"abc", 1721423},
    {u"", 1721423},
    {u"   ", 1721423},
    {u"\u00A02004/02/29", 1721423},               // no-break space is not white space
    {u"\u30002004/02/29", 1721423},               // nor is the ideographic space
    {u"\uFF12\uFF10\uFF10\uFF14/02/29", 1721423}, // full-width digits are not digits
    {u"2004/\u00A02/09", 2453005},
};

// Texts of 11 units or fewer have an empty time part.
constexpr TimePartCase kTimePart[] = {
    {u"2004/02/29 13:45:07.5", u"13:45:07.5", 4950705},
    {u"2004/02/29 13:45:07.50", u"13:45:07.50", 4950750},
    {u"2004/02/29 13:45:07.123", u"13:45:07.123", 4950712},
    {u"2004/02/29 13:45", u"13:45", 4950000},
    {u"2004/02/29 13", u"13", 4680000},
    {u"2004/02/29 1", u"1", 360000},
    {u"2004/02/29 134:45:07", u"134:45:07", 4680000},
    {u"2004/02/29 +1:+2:+3.+4", u"+1:+2:+3.+4", 372304},
    {u"2004/02/29 -0:-1:-2.-3", u"-0:-1:-2.-3", -6203},
    {u"2004/02/29 13 :45", u"13 :45", 4680000},
    {u"2004/02/29 13: 45", u"13: 45", 4950000},
    {u"2004/02/29 \t13:45", u"\t13:45", 4950000},
    {u"2004/02/29 \u300013:45", u"\u300013:45", 0},
    {u"2004/02/29 13:45:07.25 and more", u"13:45:07.25 and more", 4950725},
    {u"2004/02/29 ", u"", 0},
    {u"2004/02/29", u"", 0},
    {u"2004", u"", 0},
    {u"", u"", 0},
};

// Each field is read on its own, separators are never looked at, a field
// without a digit reads 0, and a field at or past the end of the text is
// empty.
constexpr FieldCase kField[] = {
    {u"2004/02/29 07:45:07", 2453064, 27907},
    {u"2004/02/29 7::45:07", 2453064, 27907}, // "7:" reads 7
    {u"2004/02/29  7:45:07", 2453064, 27907}, // " 7" reads 7
    {u"2004/02/29 \v7:45:07", 2453064, 27907},
    {u"2004/02/29 +5:45:07", 2453064, 20707},
    {u"2004/02/29 -1:45:07", 2453064, -1},
    {u"2004/02/29 :4:45:07", 2453064, 2707}, // ":4" reads 0
    {u"2004/02/29 ab:45:07", 2453064, 2707},
    {u"2004/02/29 \u00A07:45:07", 2453064, 2707},
    {u"2004/02/29 \uFF11\uFF13:45:07", 2453064, 2707},
    {u"0009/01/01 00:00:00", 1724345, 0},
    {u"+200/01/01 00:00:00", 1794107, 0},
    {u"2004/-2/29 13:45:07", -1, 49507},
    {u"2004x02x29x13x45x07", 2453064, 49507},
    {u"20049029299139459079", 2453064, 49507}, // digits touch every field
    {u"2004/02/29 13:45:", 2453064, 49500},
    {u"2004/02/29 13:4", 2453064, 47040},
    {u"2004/02/29 13", 2453064, 46800},
    {u"2004/02/29", 2453064, 0},
    {u"2004/02", -1, 0},
    {u"", -1, 0},
};

// The parts come back unchanged, unvalidated; the hundredths are 100 times
// the seconds, whatever they are.
constexpr DateTimeCase kDateTime[] = {
    {2453064, 49507, 4950700},
    {2451544, 0, 0},
    {2453064, 3661, 366100},
    {2453064, 86399, 8639900},
    {-1, 0, 0},
    {-1, -1, -100},
    {0, 86400, 8640000},
    {13689324, -86399, -8639900},
    {INT32_MIN, INT32_MAX, 214748364700.0},
    {INT32_MAX, INT32_MIN, -214748364800.0},
};

template <typename Case, std::size_t N> constexpr CaseTable<Case> Table(const Case (&cases)[N]) {
  return {cases, N};
}

} // namespace

const CaseTable<FullCase> kFullCases = Table(kFull);
const CaseTable<DateCase> kDateCases = Table(kDate);
const CaseTable<TimePartCase> kTimePartCases = Table(kTimePart);
const CaseTable<FieldCase> kFieldCases = Table(kField);
const CaseTable<DateTimeCase> kDateTimeCases = Table(kDateTime);

namespace {

using Cases = std::vector<Call>;

// A case's argument: its text, or the DateTime of a DateTime case.
template <typename Case> Call Argument(const Case& c) {
  if constexpr (std::is_same_v<Case, DateTimeCase>) {
    return {nullptr, c.dayNumber, c.secondsOfDay, {}, u""};
  } else {
    return {c.text, 0, 0, {}, u""};
  }
}

// Every case of a table as a call that gives the values of these columns
// of its row, one after the other in the result area.
template <auto& kTable, auto... kColumns> void From(Cases& cases) {
  for (const auto& c : kTable) {
    cases.push_back(Argument(c));
    cases.back().result = ResultBytes(c.*kColumns...);
  }
}

// The same for a String result: the text of the column.
template <auto& kTable, auto kColumn> void Written(Cases& cases) {
  for (const auto& c : kTable) {
    cases.push_back(Argument(c));
    cases.back().resultText = c.*kColumn;
  }
}

template <void (*... kSources)(Cases&)> void Gather(Cases& cases) { (kSources(cases), ...); }

// Each function's cases, by its name, gathered from the tables it has
// columns in.
struct FunctionCases {
  std::string_view name;
  void (*gather)(Cases& cases);
};

const FunctionCases kFunctionCases[] = {
    {"DTSToDateW", Gather<From<kFull, &FullCase::date>, From<kDate, &DateCase::date>>},
    {"DTSToTimeStringW",
     Gather<Written<kFull, &FullCase::timeString>, Written<kTimePart, &TimePartCase::timeString>>},
    {"DTSToSecondsW", Gather<From<kFull, &FullCase::hundredths>, From<kTimePart, &TimePartCase::hundredths>>},
    {"DTSToDateTimeW", Gather<From<kFull, &FullCase::dateTimeDay, &FullCase::dateTimeSeconds>,
                              From<kField, &FieldCase::day, &FieldCase::seconds>>},
    {"DTSToTimeFieldW", Gather<From<kFull, &FullCase::timeField>, From<kField, &FieldCase::seconds>>},
    {"DateTimeToDate", Gather<From<kDateTime, &DateTimeCase::dayNumber>>},
    {"DateTimeToTime", Gather<From<kDateTime, &DateTimeCase::secondsOfDay>>},
    {"DateTimeToSeconds", Gather<From<kDateTime, &DateTimeCase::hundredths>>},
};

} // namespace

std::vector<Call> CasesOf(std::string_view name) {
  std::vector<Call> cases;
  for (const FunctionCases& function : kFunctionCases) {
    if (function.name == name) {
      function.gather(cases);
    }
  }
  return cases;
}

} // namespace function_cases
