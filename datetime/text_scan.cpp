#include "text_scan.h"

#include <utility>

#include "code_layout.h"

namespace dts {

namespace {

// True when the `width` units at `cursor` are all digits, with their value.
// A digit is no terminator, so nothing past it is read.
bool DigitsFillWidth(const char16_t* cursor, std::size_t width, int32_t* value) {
  uint32_t number = 0;
#pragma GCC unroll 4
  for (std::size_t i = 0; i < width; ++i) {
    const char16_t unit = UnitAt(cursor, i);
    if (!IsScanDigit(unit)) {
      return false;
    }
    number = number * 10u + static_cast<uint32_t>(unit - u'0');
  }
  *value = static_cast<int32_t>(number);
  return true;
}

// Reads a sign and digits from `cursor`, at most `width` units. Returns the
// unit after the number, or null when no digit was read. Neither a sign nor
// a digit is the terminator, so counting units never passes the end.
// Accumulates in unsigned arithmetic, so even an absurdly long run of
// digits wraps instead of overflowing.
const char16_t* ReadSignedDecimal(const char16_t* cursor, std::size_t width, int32_t* value) {
  bool negative = false;
  if (width > 0 && (UnitAt(cursor, 0) == u'+' || UnitAt(cursor, 0) == u'-')) {
    negative = UnitAt(cursor, 0) == u'-';
    ++cursor;
    --width;
  }
  const char16_t* digits = cursor;
  uint32_t magnitude = 0;
  for (; width > 0 && IsScanDigit(UnitAt(cursor, 0)); --width) {
    magnitude = magnitude * 10u + static_cast<uint32_t>(UnitAt(cursor, 0) - u'0');
    ++cursor;
  }
  if (cursor == digits) {
    return nullptr;
  }
  *value = static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
  return cursor;
}

// A conversion whose digits do not fill its width: white space skipped,
// then a sign and digits, as ReadSignedDecimal reads them: a rare step
// (code_layout.h).
DTS_RARE_STEP const char16_t* ReadShortConversion(const char16_t* cursor, std::size_t width, int32_t* value) {
  if (IsScanSpace(UnitAt(cursor, 0))) {
    cursor = SkipScanSpace(cursor);
  }
  return ReadSignedDecimal(cursor, width, value);
}

// One step of the layout: the separator before field `field`, then its
// conversion. A conversion whose width its digits fill, as in nearly
// every text of the layouts, skips no white space and reads no sign: its
// value is that of the digits, read first. Moves `cursor` past what the
// step read and tells whether it succeeded. Always inlined, so that every
// compiler makes straight code of a constant layout's steps (clang's
// flatten inlines only the calls written in the flattened function itself).
[[gnu::always_inline]] inline bool ScanStep(const char16_t*& cursor, const ScanLayout& layout,
                                            std::size_t field, int32_t* values) {
  if (field > 0) {
    if (UnitAt(cursor, 0) != layout.separators[field - 1]) {
      return false;
    }
    ++cursor;
  }
  const std::size_t width = layout.widths[field];
  if (DigitsFillWidth(cursor, width, &values[field])) {
    cursor += width;
    return true;
  }
  // Read through a local, so that the values stay out of memory.
  int32_t value = 0;
  const char16_t* next = ReadShortConversion(cursor, width, &value);
  if (next == nullptr) {
    return false;
  }
  values[field] = value;
  cursor = next;
  return true;
}

// The steps written out one after the other, so that for a constant layout
// every width and separator is a constant; each runs only while every step
// before it succeeded.
template <std::size_t... Field>
int ScanSteps(const char16_t* text, const ScanLayout& layout, int32_t* values,
              std::index_sequence<Field...>) {
  const char16_t* cursor = text;
  int read = 0;
  static_cast<void>(
      ((Field < layout.fieldCount && ScanStep(cursor, layout, Field, values) && (++read, true)) && ...));
  return read;
}

} // namespace

int ScanFields(const char16_t* text, const ScanLayout& layout, int32_t* values) {
  return ScanSteps(text, layout, values, std::make_index_sequence<sizeof ScanLayout::widths>());
}

void CopyBoundedText(char16_t* out, const char16_t* text, std::size_t capacity) {
  if (capacity != 0) {
    CopyTextPrefix(out, text, capacity - 1);
  }
}

} // namespace dts
