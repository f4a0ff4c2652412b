#include "date_time_text.h"

#include "calendar.h"
#include "code_layout.h"
#include "text_blocks.h"
#include "text_scan.h"

namespace dts {

// Each function has everything it calls inlined into it (flatten): with the
// layout and the field positions constant there, the scanner becomes
// straight code for the fixed widths.
[[gnu::flatten]] int32_t ScannedDate(const char16_t* text) {
  DateFieldValues fields = {1, 1, 1};
  ScanFields(text, kDateScanLayout, fields.data());
  return DateOfFields(fields);
}

[[gnu::flatten]] void TextToTimeString(char16_t* out, const char16_t* text, std::size_t capacity) {
  CopyBoundedText(out, TimePartFrom(text), capacity);
}

// The time part found unit by unit: the slow path reads no unit past the
// terminator.
[[gnu::flatten]] int32_t ScannedHundredths(const char16_t* text) {
  TimeFieldValues fields = {0, 0, 0, 0};
  ScanFields(TextFrom(text, kTimePartStart), kTimeScanLayout, fields.data());
  return HundredthsOfFields(fields);
}

} // namespace dts
