/*
 * Reads dates and times from 16-bit text through the C library, after converting it into wider or
 * narrower buffers that the object keeps between calls. Each public reading of PlatformBaseline
 * runs Widen or Narrow first, and the private readers work on what that left behind, so one object
 * serves one call at a time. The conversions do not check the length: no text may be longer than
 * the constructor's longestText.
 */
#include "platform_baseline.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cwchar>

#include "datetime/calendar.h"

using dts::FieldsToDayNumber;
using dts::FieldsToSeconds;
using dts::kInvalidDayNumber;
using dts::kInvalidSecondsOfDay;

namespace {
// In "2004/02/29 13:45:07.25" the date fills positions 0 to 9 and the separator is at 10, so the
// time starts at 11.
constexpr std::size_t kTimePartStart = 11;
constexpr std::size_t kResultCapacity = 511;
constexpr int32_t kScratchCapacity = 32;
} // namespace

PlatformCopy::PlatformCopy(const char16_t* text) : output_(kResultCapacity) {
  for (; *text != 0; ++text) {
    wide_.push_back(static_cast<wchar_t>(*text));
  }
  wide_.push_back(0);
}

wchar_t PlatformCopy::Copy() {
  // The start is capped at the terminator: a text of 5 units has size 6 and is read from position
  // 5, as an empty string. wcsncpy fills the rest of its 510 units with zeros, and the last unit
  // of output_ keeps its zero from construction, so the copy is terminated.
  std::wcsncpy(output_.data(), wide_.data() + std::min(wide_.size() - 1, kTimePartStart),
               kResultCapacity - 1);
  return output_[0];
}

PlatformBaseline::PlatformBaseline(std::size_t longestText)
    : wide_(longestText + 1), wideOutput_(kResultCapacity), narrow_(longestText + 1) {}

std::size_t PlatformBaseline::Widen(const char16_t* text) {
  std::size_t length = 0;
  for (; text[length] != 0; ++length) {
    wide_[length] = static_cast<wchar_t>(text[length]);
  }
  wide_[length] = 0;
  return length;
}

std::size_t PlatformBaseline::Narrow(const char16_t* text) {
  std::size_t length = 0;
  for (; text[length] != 0; ++length) {
    // One character is written for each unit, so positions in the narrowed text match those in the
    // original.
    narrow_[length] = text[length] < 0x80 ? static_cast<char>(text[length]) : '?';
  }
  narrow_[length] = 0;
  return length;
}

// Positions past the end of the text read as its terminator.
const wchar_t* PlatformBaseline::WideFrom(std::size_t length, std::size_t position) const {
  return wide_.data() + std::min(length, position);
}

int32_t PlatformBaseline::WideField(std::size_t length, int32_t start, int32_t width) const {
  wchar_t scratch[kScratchCapacity + 1] = {};
  // The width is subtracted rather than added to start, so the check cannot overflow. At most 32
  // of the 33 units are written, which leaves a terminator; a field outside the range leaves the
  // scratch empty.
  if (start >= 0 && width >= 0 && start <= kScratchCapacity - width) {
    std::wcsncpy(scratch, WideFrom(length, static_cast<std::size_t>(start)), static_cast<std::size_t>(width));
  }
  // wcstol gives 0 where it finds no number, so a text without a time yields zeros for hours,
  // minutes and seconds.
  return static_cast<int32_t>(std::wcstol(scratch, nullptr, 10));
}

int32_t PlatformBaseline::WideSecondsOfDay(std::size_t length) const {
  return FieldsToSeconds(WideField(length, 11, 2), WideField(length, 14, 2), WideField(length, 17, 2));
}

int32_t PlatformBaseline::Date(const char16_t* text) {
  Widen(text);
  // swscanf leaves the fields it does not reach as they were, so "2004/02" reads as year 2004,
  // month 2, day 1.
  int year = 1;
  int month = 1;
  int day = 1;
  std::swscanf(wide_.data(), L"%4d/%2d/%2d", &year, &month, &day);
  return FieldsToDayNumber(year, month, day);
}

void PlatformBaseline::TimeString(const char16_t* text, char16_t* output) {
  const std::size_t length = Widen(text);
  std::swprintf(wideOutput_.data(), kResultCapacity, L"%ls", WideFrom(length, kTimePartStart));
  // This terminator bounds the loop below even when the text did not fit and swprintf failed.
  wideOutput_[kResultCapacity - 1] = 0;
  for (std::size_t i = 0;; ++i) {
    output[i] = static_cast<char16_t>(wideOutput_[i]);
    if (wideOutput_[i] == 0) {
      break;
    }
  }
}

double PlatformBaseline::Seconds(const char16_t* text) {
  const std::size_t length = Widen(text);
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int hundredths = 0;
  std::swscanf(WideFrom(length, kTimePartStart), L"%2d:%2d:%2d.%2d", &hours, &minutes, &seconds, &hundredths);
  // The result counts hundredths of a second: 13:45:07.25 gives 49507 * 100 + 25 = 4950725.
  return static_cast<double>(((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths);
}

DateAndTime PlatformBaseline::DateTime(const char16_t* text) {
  const std::size_t length = Widen(text);
  const int32_t dayNumber =
      FieldsToDayNumber(WideField(length, 0, 4), WideField(length, 5, 2), WideField(length, 8, 2));
  return {dayNumber, WideSecondsOfDay(length)};
}

int32_t PlatformBaseline::TimeField(const char16_t* text) { return WideSecondsOfDay(Widen(text)); }

int32_t PlatformBaseline::NarrowDate() const {
  std::tm fields{};
  if (strptime(narrow_.data(), "%Y/%m/%d", &fields) == nullptr) {
    return kInvalidDayNumber;
  }
  // tm_year counts from 1900 and tm_mon from 0, so 2004/02/29 arrives as 104, 1 and 29.
  return FieldsToDayNumber(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday);
}

int32_t PlatformBaseline::NarrowTime(std::size_t length) const {
  std::tm fields{};
  // For a text shorter than 11 characters the start is its terminator; strptime then fails and the
  // invalid value is returned.
  if (strptime(narrow_.data() + std::min(length, kTimePartStart), "%H:%M:%S", &fields) == nullptr) {
    return kInvalidSecondsOfDay;
  }
  return FieldsToSeconds(fields.tm_hour, fields.tm_min, fields.tm_sec);
}

int32_t PlatformBaseline::StrptimeDate(const char16_t* text) {
  Narrow(text);
  return NarrowDate();
}

int32_t PlatformBaseline::StrptimeTime(const char16_t* text) { return NarrowTime(Narrow(text)); }

// strptime has no conversion for the hundredths: this reads the clock time.
double PlatformBaseline::StrptimeSeconds(const char16_t* text) { return StrptimeTime(text) * 100.0; }

DateAndTime PlatformBaseline::StrptimeDateTime(const char16_t* text) {
  const std::size_t length = Narrow(text);
  return {NarrowDate(), NarrowTime(length)};
}
