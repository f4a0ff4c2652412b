// The plain forms of the block readers: one unit at a time, the reference
// that the block readers of text_blocks.cpp are tested against.
#include "text_blocks.h"

#include "fixed_fields.h"

namespace dts {

namespace plain {

bool HoldsUnits(const char16_t* text, std::size_t count) {
  return UnitsBeforeTerminator(text, count) == count;
}

const char16_t* SkipScanSpace(const char16_t* text) {
  while (IsScanSpace(UnitAt(text, 0))) {
    ++text;
  }
  return text;
}

std::size_t CopyTextPrefix(char16_t* out, const char16_t* text, std::size_t limit) {
  std::size_t length = 0;
  for (; length < limit && UnitAt(text, length) != 0; ++length) {
    out[length] = UnitAt(text, length);
  }
  out[length] = 0;
  return length;
}

// Each field of the fixed-field table in turn, unit by unit.
bool ReadWholeLayout(const char16_t* text, LayoutFields& fields) {
  if (!HoldsUnits(text, kLayoutUnits)) {
    return false;
  }
  FixedFieldValues values{};
  for (std::size_t field = 0; field < kFixedFieldCount; ++field) {
    const auto start = static_cast<std::size_t>(kFixedFields[field].start);
    const auto end = start + static_cast<std::size_t>(kFixedFields[field].length);
    for (std::size_t unit = start; unit < end; ++unit) {
      const char16_t digit = UnitAt(text, unit);
      if (!IsScanDigit(digit)) {
        return false;
      }
      values[field] = values[field] * 10 + (digit - u'0');
    }
  }
  fields = {values[kYear], values[kMonth], values[kDay], values[kHours], values[kMinutes], values[kSeconds]};
  return true;
}

static_assert(kDateLayoutUnits == kFixedFields[kDay].start + kFixedFields[kDay].length,
              "the date part ends with the day");

// The units of the date part in turn, separators and digits, each checked
// before the next is read: none after a terminator is looked at.
bool ReadDateLayout(const char16_t* text, DateLayoutFields& fields) {
  FixedFieldValues values{};
  std::size_t unit = 0;
  for (std::size_t field = kYear; field <= kDay; ++field) {
    const auto start = static_cast<std::size_t>(kFixedFields[field].start);
    for (; unit < start; ++unit) {
      if (UnitAt(text, unit) != kDateSeparator) {
        return false;
      }
    }
    for (const auto end = start + static_cast<std::size_t>(kFixedFields[field].length); unit < end; ++unit) {
      const char16_t digit = UnitAt(text, unit);
      if (!IsScanDigit(digit)) {
        return false;
      }
      values[field] = values[field] * 10 + (digit - u'0');
    }
  }
  fields = {values[kYear], values[kMonth], values[kDay]};
  return true;
}

} // namespace plain

} // namespace dts
