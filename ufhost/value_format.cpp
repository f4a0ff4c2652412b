/*
 * Turns evaluated values, call outcomes and catalog entries into UTF-8 text for display. An
 * outcome with an OK status passes its value on to be formatted by type; other outcomes show only
 * the status name. Dates and times keep their raw day or second count beside the readable form,
 * also when that count does not convert. The catalog listing takes a separate path, and nothing
 * here keeps state between calls.
 */
#include "value_format.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <optional>

#include "formula.h"
#include "host_calendar.h"
#include "unicode_text.h"

namespace {

std::string Padded(int32_t value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

std::string FormatDate(int32_t dayNumber) {
  const std::optional<CalendarDate> date = DateFromDayNumber(dayNumber);
  if (!date) {
    return "invalid date (" + std::to_string(dayNumber) + ")";
  }
  // The width given to %0*d counts the minus sign, so year -5 would come out as "-005". Taking the
  // sign off first gives "-0005", with four full digits.
  const std::string year = date->year < 0 ? "-" + Padded(-date->year, 4) : Padded(date->year, 4);
  return year + "-" + Padded(date->month, 2) + "-" + Padded(date->day, 2) + " (day " +
         std::to_string(dayNumber) + ")";
}

std::string FormatTime(int32_t secondsOfDay) {
  const std::optional<ClockTime> time = ClockFromSeconds(secondsOfDay);
  if (!time) {
    return "invalid time (" + std::to_string(secondsOfDay) + ")";
  }
  return Padded(time->hours, 2) + ":" + Padded(time->minutes, 2) + ":" + Padded(time->seconds, 2) + " (" +
         std::to_string(secondsOfDay) + " s)";
}

// The shortest fixed-point form that reads back as the same double.
std::string FormatNumber(double number) {
  char text[400]; // room for the longest, the smallest subnormal
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof text, number, std::chars_format::fixed);
  if (written.ec != std::errc()) {
    return std::to_string(number);
  }
  // to_chars writes no terminator, so the end of the text comes from written.ptr.
  return std::string(text, written.ptr);
}

std::string HexUnit(char16_t unit) {
  char text[8];
  std::snprintf(text, sizeof text, "\\u%04X", static_cast<unsigned>(unit));
  return text;
}

// Quoted so that the text reads back as a string literal of a formula:
// control characters and unpaired surrogates as escapes.
std::string QuoteText(const std::u16string& text) {
  std::string quoted = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    const auto escape = std::find_if(std::begin(kSimpleEscapes), std::end(kSimpleEscapes),
                                     [unit](const SimpleEscape& known) { return known.unit == unit; });
    const bool pairStart = IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
    if (escape != std::end(kSimpleEscapes)) {
      quoted += std::string("\\") + escape->written;
    } else if (pairStart) {
      // The post-increment hands substr the high half's index and steps over the low half, so the
      // pair is converted as one character.
      quoted += ToUtf8(text.substr(i++, 2));
    } else if (unit < 0x20 || unit == 0x7F || IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      quoted += HexUnit(unit);
    } else {
      quoted += ToUtf8(std::u16string(1, unit));
    }
  }
  return quoted + "\"";
}

std::string CatalogText(const std::optional<std::u16string>& text) {
  if (!text) {
    return "(none)";
  }
  // Description lines begin with a tab, for the editor's own layout.
  const std::size_t start = text->find_first_not_of(u"\t ");
  // Empty or all-blank text gives an empty string, distinct from "(none)" for an absent one;
  // substr would throw on npos.
  return start == std::u16string::npos ? std::string() : ToUtf8(text->substr(start));
}

} // namespace

std::string FormatValue(const Value& value) {
  switch (value.type) {
  case ValueType::Date:
    return FormatDate(value.day);
  case ValueType::Time:
    return FormatTime(value.seconds);
  case ValueType::DateTime:
    return FormatDate(value.day) + ", " + FormatTime(value.seconds);
  case ValueType::Number:
    return FormatNumber(value.number);
  case ValueType::String:
    break;
  }
  return QuoteText(value.text);
}

std::string FormatOutcome(const Outcome& outcome) {
  return outcome.status == kStatusOk ? FormatValue(outcome.value) : StatusName(outcome.status);
}

std::string FormatCatalog(const std::vector<CatalogEntry>& catalog) {
  std::string listing;
  for (const CatalogEntry& entry : catalog) {
    listing += std::to_string(entry.functionIndex) + "  " + ToUtf8(entry.prototype) + "\n";
    listing += "   template:    " + CatalogText(entry.templateText) + "\n";
    listing += "   description: " + CatalogText(entry.description) + "\n";
  }
  return listing;
}
