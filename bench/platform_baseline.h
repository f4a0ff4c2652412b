// The same readings done the way the platform's C library does them,
// as a port of the library onto the C runtime would: the 16-bit text is
// widened to wchar_t, then read with swscanf ("%4d/%2d/%2d" and
// "%2d:%2d:%2d.%2d"), copied with swprintf ("%ls", 511 units) or cut into
// 33-unit scratch fields converted by wcstol. For comparison, glibc's
// strptime reads the date and the time of the narrowed text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct DateAndTime {
  int32_t dayNumber;
  int32_t secondsOfDay;
};

// The C library's own copy of a widened text: wcsncpy of the units from
// position 11 on, at most 510 of them, the copy DTSToTimeStringW makes.
class PlatformCopy {
public:
  explicit PlatformCopy(const char16_t* text);
  wchar_t Copy();

private:
  std::vector<wchar_t> wide_;
  std::vector<wchar_t> output_;
};

class PlatformBaseline {
public:
  explicit PlatformBaseline(std::size_t longestText);

  int32_t Date(const char16_t* text);
  void TimeString(const char16_t* text, char16_t* output);
  double Seconds(const char16_t* text);
  DateAndTime DateTime(const char16_t* text);
  int32_t TimeField(const char16_t* text);

  int32_t StrptimeDate(const char16_t* text);
  int32_t StrptimeTime(const char16_t* text);
  double StrptimeSeconds(const char16_t* text);
  DateAndTime StrptimeDateTime(const char16_t* text);

private:
  std::size_t Widen(const char16_t* text);
  std::size_t Narrow(const char16_t* text);
  const wchar_t* WideFrom(std::size_t length, std::size_t position) const;
  int32_t WideField(std::size_t length, int32_t start, int32_t width) const;
  int32_t WideSecondsOfDay(std::size_t length) const;
  int32_t NarrowDate() const;
  int32_t NarrowTime(std::size_t length) const;

  std::vector<wchar_t> wide_;
  std::vector<wchar_t> wideOutput_;
  std::vector<char> narrow_;
};
