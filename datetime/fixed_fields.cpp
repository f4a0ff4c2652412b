#include "fixed_fields.h"

#include <algorithm>
#include <cstddef>

#include "text_blocks.h"

namespace dts {

namespace {

// The scratch area's capacity, less its terminator.
constexpr int32_t kScratchUnits = 32;

} // namespace

// The units are taken one at a time, at most `length` of them, and each
// decides what follows: while only white space came, white space, a sign or
// a digit continue; after that only digits do; the terminator or any other
// unit ends the field, as the scratch copy's first zero would. Without a
// branch per unit: a unit is read only while every unit before it
// continued, else unit 0 is read again and ignored.
int32_t FieldToInt(const char16_t* text, int32_t start, int32_t length) {
  // start <= 32 - length cannot overflow once both are known non-negative.
  if (start < 0 || length < 0 || start > kScratchUnits - length) {
    return 0;
  }
  const char16_t* field = TextFrom(text, static_cast<std::size_t>(start));
  // Unsigned, so that even 32 digits wrap instead of overflowing.
  uint32_t magnitude = 0;
  bool negative = false;
  bool leading = true;
  bool live = true;
#pragma GCC unroll 32
  for (std::size_t i = 0; i < static_cast<std::size_t>(length); ++i) {
    const char16_t unit = UnitAt(field, live ? i : 0);
    const bool digit = live & IsScanDigit(unit);
    const bool sign = live & leading & ((unit == u'+') | (unit == u'-'));
    const bool space = live & leading & IsScanSpace(unit);
    magnitude = digit ? magnitude * 10u + static_cast<uint32_t>(unit - u'0') : magnitude;
    negative |= sign & (unit == u'-');
    leading = space;
    live = digit | sign | space;
  }
  return static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
}

// A text that holds the layout's units with digits in the fields from
// `first` on is read by the plain reader. In any other, a field that
// starts within the text reads as FieldToInt of the text from that start,
// which looks at no unit before it; one that starts on or past the
// terminator is read from the terminator, as empty. The text is measured
// up to unit 18.
FixedFieldValues ReadDeclinedFields(const char16_t* text, LayoutField first) {
  FixedFieldValues values{};
  if (plain::ReadLayoutFrom(text, first, values)) {
    return values;
  }
  const std::size_t reach = plain::UnitsBeforeTerminator(text, kLayoutUnits);
#pragma GCC unroll 6
  for (std::size_t field = first; field < kFixedFieldCount; ++field) {
    const FieldPlace& place = kFieldPlaces[field];
    values[field] = FieldToInt(text + std::min(place.start, reach), 0, static_cast<int32_t>(place.width));
  }
  return values;
}

// Every field of a text that holds units 0 to 18 with digits in all
// fourteen units of the six fields reads by FieldToInt as the plain
// decimal value of its digits: the scratch copy holds exactly those
// digits, with no white space or sign before them. Such a text, where the
// layout reader takes it in its loads, is read as a whole; any other text,
// one near its page's end among them, as a declined one, which gives the
// same values. Flattened, so that the whole layout is read inline here.
[[gnu::flatten]] FixedFieldValues ReadFixedFields(const char16_t* text, LayoutField first) {
  FixedFieldValues values;
  if (!ReadWholeLayout(text, values)) {
    return ReadDeclinedFields(text, first);
  }
  std::fill(values.begin(), values.begin() + first, 0);
  return values;
}

} // namespace dts
