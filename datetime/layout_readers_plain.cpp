// The plain forms of the layout readers: one unit at a time, the reference
// that the layout readers of layout_readers.cpp are tested against.
#include "layout_readers.h"

#include "fixed_fields.h"
#include "text_blocks.h"

namespace dts {

namespace plain {

// Each field of the fixed-field table in turn, unit by unit.
bool ReadWholeLayout(const char16_t* text, LayoutFields& fields) {
  if (!HoldsUnits(text, kLayoutUnits)) {
    return false;
  }
  LayoutFields values{};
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
  fields = values;
  return true;
}

static_assert(kDateLayoutUnits == kFixedFields[kDay].start + kFixedFields[kDay].length,
              "the date part ends with the day");

// The units of the date part in turn, separators and digits, each checked
// before the next is read: none after a terminator is looked at.
bool ReadDateLayout(const char16_t* text, DateLayoutFields& fields) {
  DateLayoutFields values{};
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
  fields = values;
  return true;
}

} // namespace plain

} // namespace dts
