#include "text_scan.h"

const ScanLayout kDateScanLayout = {3, {4, 2, 2, 0}, {u'/', u'/', 0}};
const ScanLayout kTimeScanLayout = {4, {2, 2, 2, 2}, {u':', u':', u'.'}};

namespace {

// Scratch capacity of the field reader, less its terminator.
constexpr int32_t kFieldCapacity = 32;

// Reads a sign and digits from `cursor`, at most `width` units. Returns the
// unit after the number, or null when no digit was read. Neither a sign nor
// a digit is the terminator, so counting units never passes the end.
// Accumulates in unsigned arithmetic, so even an absurdly long run of
// digits wraps instead of overflowing.
const char16_t* ReadSignedDecimal(const char16_t* cursor, std::size_t width, int32_t* value) {
  bool negative = false;
  if (width > 0 && (*cursor == u'+' || *cursor == u'-')) {
    negative = *cursor == u'-';
    ++cursor;
    --width;
  }
  const char16_t* digits = cursor;
  uint32_t magnitude = 0;
  for (; width > 0 && IsScanDigit(*cursor); --width) {
    magnitude = magnitude * 10u + static_cast<uint32_t>(*cursor - u'0');
    ++cursor;
  }
  if (cursor == digits) {
    return nullptr;
  }
  *value = static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
  return cursor;
}

// The end of a run of at most `width` units from `cursor`, stopping at the
// terminator so that nothing past it is ever read.
const char16_t* BoundedEnd(const char16_t* cursor, std::size_t width) {
  const char16_t* end = cursor;
  while (width > 0 && *end != 0) {
    ++end;
    --width;
  }
  return end;
}

} // namespace

int ScanFields(const char16_t* text, const ScanLayout& layout, int32_t* values) {
  const char16_t* cursor = text;
  for (int field = 0; field < layout.fieldCount; ++field) {
    if (field > 0) {
      if (*cursor != layout.separators[field - 1]) {
        return field;
      }
      ++cursor;
    }
    while (IsScanSpace(*cursor)) {
      ++cursor;
    }
    const char16_t* next = ReadSignedDecimal(cursor, layout.widths[field], &values[field]);
    if (next == nullptr) {
      return field;
    }
    cursor = next;
  }
  return layout.fieldCount;
}

const char16_t* TextFrom(const char16_t* text, std::size_t position) { return BoundedEnd(text, position); }

int32_t FieldToInt(const char16_t* text, int32_t start, int32_t length) {
  // start <= 32 - length cannot overflow once both are known non-negative.
  if (start < 0 || length < 0 || start > kFieldCapacity - length) {
    return 0;
  }
  const char16_t* field = TextFrom(text, static_cast<std::size_t>(start));
  // White space is no terminator either: counting units never passes it.
  auto units = static_cast<std::size_t>(length);
  while (units > 0 && IsScanSpace(*field)) {
    ++field;
    --units;
  }
  int32_t value = 0;
  ReadSignedDecimal(field, units, &value);
  return value;
}

void CopyBoundedText(char16_t* out, const char16_t* text, std::size_t capacity) {
  if (capacity == 0) {
    return;
  }
  for (std::size_t room = capacity - 1; room > 0 && *text != 0; --room) {
    *out++ = *text++;
  }
  *out = 0;
}
