#include "fixed_fields.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "text_scan.h"

namespace dts {

namespace {

// The scratch area's capacity, less its terminator.
constexpr int32_t kScratchUnits = 32;

// Units 0 to 17 present: the last field's second unit, 18, may then be read,
// as it is at most the terminator.
constexpr std::size_t kLayoutUnits = static_cast<std::size_t>(kFixedFields[kSeconds].start + 1);

// Units as the 16-bit lanes of a little-endian word, the first unit lowest.
constexpr uint64_t kLanes = 0x0001000100010001u;

template <typename Word> Word LoadUnits(const char16_t* units) {
  Word word;
  std::memcpy(&word, units, sizeof word);
  return word;
}

// The two units of a two-unit field, in lanes 0 and 1.
uint64_t LoadPair(const char16_t* text, FixedFieldIndex field) {
  return LoadUnits<uint32_t>(text + kFixedFields[field].start);
}

// Lanes holding units less '0' are digit values exactly when neither a lane
// nor the lane plus 0x7FF6 reaches 0x8000: the result is then 0. A unit
// below '0' wraps to 0xFFD0 or more and fails by itself whatever its borrow
// does to the lane above; a lane carries into the next only when it fails.
uint64_t NonDigitBits(uint64_t digits) { return (digits | (digits + 0x7FF6u * kLanes)) & (0x8000u * kLanes); }

// Times 0x000A0001, lane 1 holds 10 * lane 0 + lane 1 and lane 3 holds
// 10 * lane 2 + lane 3: the values of two digit pairs.
uint64_t PairValues(uint64_t digits) { return digits * 0x000A0001u; }

int32_t Lane(uint64_t word, unsigned lane) { return static_cast<int32_t>((word >> (16 * lane)) & 0xFFFFu); }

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
    const char16_t unit = field[live ? i : 0];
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

namespace {

// Every field of a text that holds units 0 to 17, with digits in all
// fourteen units of the six fields, reads by FieldToInt as the plain
// decimal value of its digits: the scratch copy holds exactly those digits,
// with no white space or sign before them. The fields are read from four
// words: the year, month and day, hours and minutes, and seconds; with
// `first` kHours only the last two, and the date fields stay 0.
bool ReadDigits(const char16_t* text, FixedFieldIndex first, FixedFieldValues& values) {
  const uint64_t hoursMinutes = (LoadPair(text, kHours) | LoadPair(text, kMinutes) << 32) - u'0' * kLanes;
  const uint64_t seconds = LoadPair(text, kSeconds) - u'0' * 0x00010001u;
  uint64_t nonDigits = NonDigitBits(hoursMinutes) | NonDigitBits(seconds);
  uint64_t year = 0;
  uint64_t monthDay = 0;
  if (first == kYear) {
    year = LoadUnits<uint64_t>(text + kFixedFields[kYear].start) - u'0' * kLanes;
    monthDay = (LoadPair(text, kMonth) | LoadPair(text, kDay) << 32) - u'0' * kLanes;
    nonDigits |= NonDigitBits(year) | NonDigitBits(monthDay);
  }
  if (nonDigits != 0) {
    return false;
  }
  const uint64_t yearPairs = PairValues(year);
  values[kYear] = Lane(yearPairs, 1) * 100 + Lane(yearPairs, 3);
  values[kMonth] = Lane(PairValues(monthDay), 1);
  values[kDay] = Lane(PairValues(monthDay), 3);
  values[kHours] = Lane(PairValues(hoursMinutes), 1);
  values[kMinutes] = Lane(PairValues(hoursMinutes), 3);
  values[kSeconds] = Lane(PairValues(seconds), 1);
  return true;
}

} // namespace

bool ReadDigitLayout(const char16_t* text, FixedFieldValues& values) {
  return BoundedLength(text, kLayoutUnits) == kLayoutUnits && ReadDigits(text, kYear, values);
}

// The text is measured once, up to unit 17. A field that starts within the
// text reads as FieldToInt of the text from that start, which looks at no
// unit before it; one that starts on or past the terminator is read from the
// terminator, as empty.
FixedFieldValues ReadFixedFields(const char16_t* text, FixedFieldIndex first) {
  const std::size_t reach = BoundedLength(text, kLayoutUnits);
  FixedFieldValues values{};
  if (reach == kLayoutUnits && ReadDigits(text, first, values)) {
    return values;
  }
#pragma GCC unroll 6
  for (std::size_t field = first; field < kFixedFieldCount; ++field) {
    const auto start = static_cast<std::size_t>(kFixedFields[field].start);
    values[field] = FieldToInt(text + std::min(start, reach), 0, kFixedFields[field].length);
  }
  return values;
}

} // namespace dts
