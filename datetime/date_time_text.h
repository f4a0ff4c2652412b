// The five string functions as functions of a date-time text such as
// "2004/02/29 13:45:07.25", whose time part begins at position 11: text in,
// day numbers, seconds and hundredths out. Texts are read only up to their
// terminator.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dts {

// DTSToDateW: the date scanned with %4d/%2d/%2d, the fields not read 1;
// a DayNumber or -1.
int32_t TextToDate(const char16_t* text);

// DTSToTimeStringW: the text from position 11, at most capacity - 1 units
// of it, terminated, into `out`.
void TextToTimeString(char16_t* out, const char16_t* text, std::size_t capacity);

// DTSToSecondsW: hundredths of a second scanned with %2d:%2d:%2d.%2d from
// position 11, the fields not read 0, none validated.
int32_t TextToHundredths(const char16_t* text);

struct DayAndSeconds {
  int32_t dayNumber;
  int32_t secondsOfDay;
};

// DTSToDateTimeW: the DayNumber of the fixed fields at 0, 5 and 8 and the
// SecondsOfDay of those at 11, 14 and 17; either may be -1.
DayAndSeconds TextToDateTime(const char16_t* text);

// DTSToTimeFieldW: the SecondsOfDay of the fixed fields at 11, 14 and 17,
// or -1.
int32_t TextToTimeField(const char16_t* text);

} // namespace dts
