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

// kTake of the fields that kReadInPage takes from the text, if it does.
template <typename Fields, auto kReadInPage, auto kTake, typename Result>
DTS_INLINED_INTO_ROUTINE bool TakeInPage(const char16_t* text, Result& result) {
  // Left unset: the reader sets every field when it takes the text.
  Fields fields;
  if (!kReadInPage(text, fields)) {
    return false;
  }
  result = kTake(fields);
  return true;
}

// The date of any text by the scan. Out of line, so that DTSToDateW's
// reading of a zero-padded date needs few registers and no stack frame.
[[gnu::noinline, gnu::flatten]] int32_t ScannedDate(const char16_t* text) {
  DateFieldValues fields = {1, 1, 1};
  ScanFields(text, kDateScanLayout, fields.data());
  return DateOfFields(fields);
}

} // namespace

// Each function has everything it calls inlined into it (flatten): with the
// layout and the field positions constant there, the scanner and the field
// reader become straight code for the fixed widths. DTSToDateW alone calls
// its scanner out of line (ScannedDate).

// A text that begins with the zero-padded date "YYYY/MM/DD" scans to the
// values of its digits (the date scan is made from the date part's fields,
// so each conversion takes its full width, each separator matches, and
// nothing after the day is read), so it is read as a whole; every other
// text is scanned. Flattened like the others, so that every compiler reads
// the date part inline; the scan stays out of line (ScannedDate).
[[gnu::flatten]] int32_t TextToDate(const char16_t* text) {
  DateFieldValues date;
  if (ReadDateLayout(text, date)) {
    return DateOfFields(date);
  }
  return ScannedDate(text);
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

DTS_INLINED_INTO_ROUTINE [[gnu::flatten]] bool TextToDateQuickly(const char16_t* text, int32_t& dayNumber) {
  return TakeInPage<DateFieldValues, ReadDateLayoutInPage, DateOfFields<DateFieldValues>>(text, dayNumber);
}

DTS_INLINED_INTO_ROUTINE [[gnu::flatten]] bool TextToDateTimeQuickly(const char16_t* text,
                                                                     DayAndSeconds& both) {
  return TakeInPage<FixedFieldValues, ReadWholeLayoutInPage, DateAndClock>(text, both);
}

DTS_INLINED_INTO_ROUTINE [[gnu::flatten]] bool TextToTimeFieldQuickly(const char16_t* text,
                                                                      int32_t& secondsOfDay) {
  return TakeInPage<FixedFieldValues, ReadWholeLayoutInPage, ClockSeconds>(text, secondsOfDay);
}

} // namespace dts
