// Cases of the formula functions as plain data: a text or DateTime
// argument and the result each function gives for it. One table serves
// every suite, whether it calls the routines directly or through the
// built library's exports; CasesOf gives a function's cases by its name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace function_cases {

template <typename Case> struct CaseTable {
  const Case* first;
  std::size_t count;
  const Case* begin() const { return first; }
  const Case* end() const { return first + count; }
};

// Texts in which every string function reads inside the text: the results
// of DTSToDateW, DTSToTimeStringW, DTSToSecondsW, DTSToDateTimeW (day,
// seconds) and DTSToTimeFieldW.
struct FullCase {
  const char16_t* text;
  int32_t date;
  const char16_t* timeString;
  double hundredths;
  int32_t dateTimeDay;
  int32_t dateTimeSeconds;
  int32_t timeField;
};
extern const CaseTable<FullCase> kFullCases;

// DTSToDateW on texts of any length.
struct DateCase {
  const char16_t* text;
  int32_t date;
};
extern const CaseTable<DateCase> kDateCases;

// DTSToTimeStringW and DTSToSecondsW: the time part from position 11,
// including texts too short to have one.
struct TimePartCase {
  const char16_t* text;
  const char16_t* timeString;
  double hundredths;
};
extern const CaseTable<TimePartCase> kTimePartCases;

// DTSToDateTimeW (day, seconds) and DTSToTimeFieldW (seconds): the fixed
// positions, including texts that end before them.
struct FieldCase {
  const char16_t* text;
  int32_t day;
  int32_t seconds;
};
extern const CaseTable<FieldCase> kFieldCases;

// DateTimeToDate and DateTimeToTime give the two parts unchanged;
// DateTimeToSeconds gives the hundredths.
struct DateTimeCase {
  int32_t dayNumber;
  int32_t secondsOfDay;
  double hundredths;
};
extern const CaseTable<DateTimeCase> kDateTimeCases;

// One call of a function and its result: the text it takes, or else the
// DateTime, and the bytes of the result area it writes, or else the text it
// writes into the output buffer.
struct Call {
  const char16_t* text;
  int32_t dayNumber;
  int32_t secondsOfDay;
  std::vector<unsigned char> result;
  std::u16string resultText;
};

// The bytes of a result area that holds these values, one after the other.
template <typename... Values> std::vector<unsigned char> ResultBytes(Values... values) {
  std::vector<unsigned char> bytes;
  for (const auto& [address, size] : {std::pair<const void*, std::size_t>{&values, sizeof values}...}) {
    const auto* first = static_cast<const unsigned char*>(address);
    bytes.insert(bytes.end(), first, first + size);
  }
  return bytes;
}

// The cases of the function of that name, from the tables above; none for
// a name that has no case rows.
std::vector<Call> CasesOf(std::string_view name);

// The text of a time part cut after this many units by DTSToTimeStringW
// (the host's 511-unit buffer less its terminator).
constexpr std::size_t kTimeStringLimit = 510;

} // namespace function_cases
