#include "text_scan.h"

#include <utility>

const ScanLayout kDateScanLayout = {3, {4, 2, 2, 0}, {u'/', u'/', 0}};
const ScanLayout kTimeScanLayout = {4, {2, 2, 2, 2}, {u':', u':', u'.'}};

namespace {

// Scratch capacity of the field reader, less its terminator.
constexpr int32_t kFieldCapacity = 32;

// The digit's value; any other unit gives 10 or more (those below '0'
// wrap around to large values).
constexpr uint32_t DigitValue(char16_t unit) { return static_cast<uint32_t>(unit) - u'0'; }

// True when the `width` units at `cursor` are all digits, with their value.
// The layouts' fields are mostly written so: no white space, no sign, every
// digit present. A digit is no terminator, so nothing past it is read.
bool FullWidthDigits(const char16_t* cursor, std::size_t width, int32_t* value) {
  uint32_t number = 0;
  for (std::size_t i = 0; i < width; ++i) {
    const uint32_t digit = DigitValue(cursor[i]);
    if (digit > 9) {
      return false;
    }
    number = number * 10u + digit;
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

constexpr std::size_t kMaxScanFields = sizeof ScanLayout::widths;

// Reads field `field` of the layout when it stands in digits at its full
// width right after its separator, and then moves `cursor` past it.
bool FullWidthField(const char16_t*& cursor, const ScanLayout& layout, std::size_t field, int32_t* values) {
  const std::size_t separator = field > 0 ? 1 : 0;
  if ((separator != 0 && *cursor != layout.separators[field - 1]) ||
      !FullWidthDigits(cursor + separator, layout.widths[field], &values[field])) {
    return false;
  }
  cursor += separator + layout.widths[field];
  return true;
}

// The leading fields written so, read as they stand, and their number: the
// general steps would read them alike. Written out field by field, so that
// for a constant layout every width and separator is a constant.
template <std::size_t... Field>
int FullWidthFields(const char16_t*& cursor, const ScanLayout& layout, int32_t* values,
                    std::index_sequence<Field...> /*fields*/) {
  int read = 0;
  static_cast<void>((
      (Field < layout.fieldCount && FullWidthField(cursor, layout, Field, values) && (++read, true)) && ...));
  return read;
}

} // namespace

// The fields of the common case first, then the general steps from where
// those stopped.
int ScanFields(const char16_t* text, const ScanLayout& layout, int32_t* values) {
  const char16_t* cursor = text;
  int field = FullWidthFields(cursor, layout, values, std::make_index_sequence<kMaxScanFields>());
  for (; field < layout.fieldCount; ++field) {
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

// A digit alone or after a digit, white space or a sign: both units are
// classified at once and the value selected from that, rather than walked
// unit by unit.
int32_t TwoUnitFieldToInt(char16_t first, char16_t second) {
  const uint32_t high = DigitValue(first);
  const uint32_t low = DigitValue(second);
  const bool firstIsDigit = high <= 9;
  const bool secondIsDigit = low <= 9;
  const bool secondCounts =
      secondIsDigit && (firstIsDigit || IsScanSpace(first) || first == u'+' || first == u'-');
  const uint32_t magnitude =
      (firstIsDigit ? high * (secondIsDigit ? 10u : 1u) : 0u) + (secondCounts ? low : 0u);
  return static_cast<int32_t>(first == u'-' ? 0u - magnitude : magnitude);
}

int32_t FieldUnitsToInt(const char16_t* field, std::size_t length) {
  if (length == 2) {
    return TwoUnitFieldToInt(field[0], field[0] != 0 ? field[1] : u'\0');
  }
  int32_t value = 0;
  if (FullWidthDigits(field, length, &value)) {
    return value;
  }
  // White space is no terminator either: counting units never passes it.
  while (length > 0 && IsScanSpace(*field)) {
    ++field;
    --length;
  }
  ReadSignedDecimal(field, length, &value);
  return value;
}

int32_t FieldToInt(const char16_t* text, int32_t start, int32_t length) {
  // start <= 32 - length cannot overflow once both are known non-negative.
  if (start < 0 || length < 0 || start > kFieldCapacity - length) {
    return 0;
  }
  return FieldUnitsToInt(TextFrom(text, static_cast<std::size_t>(start)), static_cast<std::size_t>(length));
}

// Copies in blocks of eight units while the room allows, so that only the
// terminator is tested for each unit; the terminator is copied like any
// unit and ends the copy.
void CopyBoundedText(char16_t* out, const char16_t* text, std::size_t capacity) {
  if (capacity == 0) {
    return;
  }
  constexpr std::size_t kBlock = 8;
  std::size_t room = capacity - 1;
  for (; room >= kBlock; room -= kBlock, out += kBlock, text += kBlock) {
    for (std::size_t i = 0; i < kBlock; ++i) {
      if ((out[i] = text[i]) == 0) {
        return;
      }
    }
  }
  for (; room > 0 && *text != 0; --room) {
    *out++ = *text++;
  }
  *out = 0;
}
