// The block and layout readers for a target without SSE2 (the WebAssembly
// build): the plain forms alone, one unit at a time.
#include "layout_readers.h"
#include "text_blocks.h"

namespace dts {

std::size_t UnitsBeforeTerminator(const char16_t* text, std::size_t limit) {
  return plain::UnitsBeforeTerminator(text, limit);
}

bool HoldsUnits(const char16_t* text, std::size_t count) { return plain::HoldsUnits(text, count); }

const char16_t* SkipScanSpace(const char16_t* text) { return plain::SkipScanSpace(text); }

std::size_t CopyTextPrefix(char16_t* out, const char16_t* text, std::size_t limit) {
  return plain::CopyTextPrefix(out, text, limit);
}

bool ReadWholeLayout(const char16_t* text, FixedFieldValues& fields) {
  return plain::ReadWholeLayout(text, fields);
}

bool ReadDateAndClock(const char16_t* text, DateAndClockValues& values) {
  return plain::ReadDateAndClock(text, values);
}

bool ReadDateLayout(const char16_t* text, DateFieldValues& fields) {
  return plain::ReadDateLayout(text, fields);
}

bool ReadTimeLayout(const char16_t* text, TimeFieldValues& fields) {
  return plain::ReadTimeLayout(text, fields);
}

const char16_t* TimePartFrom(const char16_t* text) { return TextFrom(text, kTimePartStart); }

} // namespace dts
