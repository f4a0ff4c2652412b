#include "date_time_text.h"

#include "calendar.h"
#include "code_layout.h"
#include "fixed_fields.h"
#include "layout_readers.h"
#include "text_blocks.h"
#include "text_scan.h"

namespace dts {

namespace {

// The text from the time part on, or its terminator when it ends earlier:
// units 0 to 10 are tested as one, and only a shorter text is measured.
const char16_t* TimePart(const char16_t* text) {
  return HoldsUnits(text, kTimePartStart) ? text + kTimePartStart : TextFrom(text, kTimePartStart);
}

DTS_INLINED_INTO_ROUTINE int32_t ClockSeconds(const FixedFieldValues& fields) {
  return FieldsToSeconds(fields[kHours], fields[kMinutes], fields[kSeconds]);
}

// The date of the date part's values, or of the whole layout's.
template <typename Fields> DTS_INLINED_INTO_ROUTINE int32_t DateOfFields(const Fields& fields) {
  return FieldsToDayNumber(fields[kYear], fields[kMonth], fields[kDay]);
}

DTS_INLINED_INTO_ROUTINE DayAndSeconds DateAndClock(const FixedFieldValues& fields) {
  return {DateOfFields(fields), ClockSeconds(fields)};
}

// The date of any text by the scan: the slow path of every text that the
// date part's reader does not take.
DTS_SLOW_PATH [[gnu::flatten]] int32_t ScannedDate(const char16_t* text) {
  DateFieldValues fields = {1, 1, 1};
  ScanFields(text, kDateScanLayout, fields.data());
  return DateOfFields(fields);
}

} // namespace

// Each function has everything it calls inlined into it (flatten): with the
// layout and the field positions constant there, the scanner and the field
// reader become straight code for the fixed widths. The slow paths stay
// out of line (code_layout.h).

// A text that begins with the zero-padded date "YYYY/MM/DD" scans to the
// values of its digits (the date scan is made from the date part's fields,
// so each conversion takes its full width, each separator matches, and
// nothing after the day is read), so where the date part's reader takes
// it, it is read as a whole; every other text is scanned.
DTS_INLINED_INTO_ROUTINE [[gnu::flatten]] int32_t TextToDate(const char16_t* text) {
  DateFieldValues date;
  if (DTS_RARELY(!ReadDateLayout(text, date))) {
    return ScannedDate(text);
  }
  return DateOfFields(date);
}

[[gnu::flatten]] void TextToTimeString(char16_t* out, const char16_t* text, std::size_t capacity) {
  CopyBoundedText(out, TimePart(text), capacity);
}

// The hundredths are a two-unit integer, not a fraction (.5 is 5). The
// field widths keep the sum far inside 32 bits.
DTS_INLINED_INTO_ROUTINE [[gnu::flatten]] int32_t TextToHundredths(const char16_t* text) {
  int32_t fields[4] = {0, 0, 0, 0};
  ScanFields(TextFrom(text, kTimePartStart), kTimeScanLayout, fields);
  return ((fields[0] * 60 + fields[1]) * 60 + fields[2]) * 100 + fields[3];
}

DTS_INLINED_INTO_ROUTINE [[gnu::flatten]] DayAndSeconds TextToDateTime(const char16_t* text) {
  return TakeFixedFields<DateAndClock>(text);
}

DTS_INLINED_INTO_ROUTINE [[gnu::flatten]] int32_t TextToTimeField(const char16_t* text) {
  return TakeFixedFields<ClockSeconds>(text, kHours);
}

} // namespace dts
