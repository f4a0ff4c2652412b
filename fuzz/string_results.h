// What the string functions of the core give for one text, from the
// build of the core in use and from its plain build, whose block readers
// are their plain forms (as where there is no SSE2): string_results.cpp is
// compiled once for each.
#pragma once

#include <cstdint>
#include <string>

struct StringResults {
  int32_t date;
  std::u16string timeString;
  int32_t hundredths;
  int32_t dateTimeDay;
  int32_t dateTimeSeconds;
  int32_t timeField;
  bool operator==(const StringResults& other) const {
    return date == other.date && timeString == other.timeString && hundredths == other.hundredths &&
           dateTimeDay == other.dateTimeDay && dateTimeSeconds == other.dateTimeSeconds &&
           timeField == other.timeField;
  }
};

StringResults BlockBuildResults(const char16_t* text);
StringResults PlainBuildResults(const char16_t* text);
