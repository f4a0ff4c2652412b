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

// The hundredths are a two-unit integer, not a fraction (.5 is 5). The
// field widths keep the sum far inside 32 bits.
DTS_INLINED_INTO_ROUTINE [[gnu::flatten]] int32_t TextToHundredths(const char16_t* text) {
  int32_t fields[4] = {0, 0, 0, 0};
  ScanFields(TimePartFrom(text), kTimeScanLayout, fields);
  return ((fields[0] * 60 + fields[1]) * 60 + fields[2]) * 100 + fields[3];
}

} // namespace dts
