// The plain forms of the block readers: one unit at a time, the reference
// that the block readers of text_blocks.cpp are tested against.
#include "text_blocks.h"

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
    StoreUnitAt(out, length, UnitAt(text, length));
  }
  StoreUnitAt(out, length, 0);
  return length;
}

} // namespace plain

} // namespace dts
