// The plain forms of the block readers: one unit at a time, the reference
// that the block readers of text_blocks.cpp are tested against.
#include "text_blocks.h"

#include "text_scan.h"

namespace dts {

namespace plain {

std::size_t UnitsBeforeTerminator(const char16_t* text, std::size_t limit) {
  return BoundedLength(text, limit);
}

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

namespace {

constexpr char16_t kLayout[] = u"0000?00?00?00?00?00";

// The value of the digits at [first, last).
int32_t DigitsValue(const char16_t* text, std::size_t first, std::size_t last) {
  int32_t value = 0;
  for (std::size_t unit = first; unit < last; ++unit) {
    value = value * 10 + (UnitAt(text, unit) - u'0');
  }
  return value;
}

} // namespace

bool ReadWholeLayout(const char16_t* text, LayoutFields& fields) {
  if (!HoldsUnits(text, kLayoutUnits)) {
    return false;
  }
  for (std::size_t unit = 0; unit < kLayoutUnits; ++unit) {
    if (kLayout[unit] == u'0' && !IsScanDigit(UnitAt(text, unit))) {
      return false;
    }
  }
  fields = {DigitsValue(text, 0, 4),   DigitsValue(text, 5, 7),   DigitsValue(text, 8, 10),
            DigitsValue(text, 11, 13), DigitsValue(text, 14, 16), DigitsValue(text, 17, 19)};
  return true;
}

} // namespace plain

} // namespace dts
