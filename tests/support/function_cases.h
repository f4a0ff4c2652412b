// Cases of the eight formula functions as plain data: a text or DateTime
// argument and the result each function gives for it. One table serves
// every suite, whether it calls the routines directly or through the
// built library's exports.
#pragma once

#include <cstddef>
#include <cstdint>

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

// The text of a time part cut after this many units by DTSToTimeStringW
// (the host's 511-unit buffer less its terminator).
constexpr std::size_t kTimeStringLimit = 510;

} // namespace function_cases
