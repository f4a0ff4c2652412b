#include "date_time_text.h"

#include "calendar.h"
#include "fixed_fields.h"
#include "text_blocks.h"
#include "text_scan.h"

namespace dts {

namespace {

constexpr std::size_t kTimePartStart = 11;

// The text from the time part on, or its terminator when it ends earlier:
// units 0 to 10 are tested as one, and only a shorter text is measured.
const char16_t* TimePart(const char16_t* text) {
  return HoldsUnits(text, kTimePartStart) ? text + kTimePartStart : TextFrom(text, kTimePartStart);
}

int32_t ClockSeconds(const FixedFieldValues& fields) {
  return HmsToSeconds(Low16(fields[kHours]), Low16(fields[kMinutes]), Low16(fields[kSeconds]));
}

} // namespace

// Each function has everything it calls inlined into it (flatten): with the
// layout and the field positions constant there, the scanner and the field
// reader become straight code for the fixed widths.

[[gnu::flatten]] int32_t TextToDate(const char16_t* text) {
  int32_t fields[3] = {1, 1, 1};
  ScanFields(text, kDateScanLayout, fields);
  return CheckedYmdToDayNumber(static_cast<int16_t>(fields[0]), Low16(fields[1]), Low16(fields[2]));
}

[[gnu::flatten]] void TextToTimeString(char16_t* out, const char16_t* text, std::size_t capacity) {
  CopyBoundedText(out, TimePart(text), capacity);
}

// The hundredths are a two-unit integer, not a fraction (.5 is 5). The
// field widths keep the sum far inside 32 bits.
[[gnu::flatten]] int32_t TextToHundredths(const char16_t* text) {
  int32_t fields[4] = {0, 0, 0, 0};
  ScanFields(TextFrom(text, kTimePartStart), kTimeScanLayout, fields);
  return ((fields[0] * 60 + fields[1]) * 60 + fields[2]) * 100 + fields[3];
}

[[gnu::flatten]] DayAndSeconds TextToDateTime(const char16_t* text) {
  const FixedFieldValues fields = ReadFixedFields(text);
  return {
      CheckedYmdToDayNumber(static_cast<int16_t>(fields[kYear]), Low16(fields[kMonth]), Low16(fields[kDay])),
      ClockSeconds(fields)};
}

[[gnu::flatten]] int32_t TextToTimeField(const char16_t* text) {
  return ClockSeconds(ReadFixedFields(text, kHours));
}

} // namespace dts
