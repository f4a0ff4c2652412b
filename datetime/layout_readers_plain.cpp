// The plain forms of the layout readers: one unit at a time, the reference
// that the layout readers of layout_readers.cpp are tested against.
#include "layout_readers.h"

#include "calendar.h"
#include "text_blocks.h"

namespace dts {

namespace plain {

namespace {

// The digits of field `field` at their place, taken into `value` (0 at
// first) one by one: false at the first unit that is no digit.
bool ReadDigits(const char16_t* text, std::size_t field, int32_t& value) {
  for (std::size_t unit = kFieldPlaces[field].start; unit < FieldEnd(field); ++unit) {
    const char16_t digit = UnitAt(text, unit);
    if (!IsScanDigit(digit)) {
      return false;
    }
    value = value * 10 + (digit - u'0');
  }
  return true;
}

} // namespace

// Each fixed field from `first` on in turn, unit by unit, once the text is
// known to hold them all. The loop runs over every field, so that it
// unrolls for any `first`.
bool ReadLayoutFrom(const char16_t* text, LayoutField first, FixedFieldValues& fields) {
  if (!HoldsUnits(text, kLayoutUnits)) {
    return false;
  }
  FixedFieldValues values{};
  for (std::size_t field = 0; field < kFixedFieldCount; ++field) {
    if (field >= first && !ReadDigits(text, field, values[field])) {
      return false;
    }
  }
  fields = values;
  return true;
}

bool ReadWholeLayout(const char16_t* text, FixedFieldValues& fields) {
  return ReadLayoutFrom(text, kYear, fields);
}

bool ReadDateAndClock(const char16_t* text, DateAndClockValues& values) {
  FixedFieldValues fields{};
  if (!ReadWholeLayout(text, fields)) {
    return false;
  }
  const int32_t secondsOfDay = FieldsToSeconds(fields[kHours], fields[kMinutes], fields[kSeconds]);
  if (secondsOfDay == kInvalidSecondsOfDay) {
    return false;
  }
  values = {fields[kYear], fields[kMonth], fields[kDay], secondsOfDay};
  return true;
}

// The units of a part in turn from its first field on, separators and
// digits, each checked before the next is read: none after a terminator is
// looked at.
template <std::size_t kFirst, typename Fields> bool ReadPart(const char16_t* text, Fields& fields) {
  Fields values{};
  for (std::size_t index = 0; index < values.size(); ++index) {
    const std::size_t field = kFirst + index;
    if ((index > 0 && UnitAt(text, FieldEnd(field - 1)) != kFieldPlaces[field].separator) ||
        !ReadDigits(text, field, values[index])) {
      return false;
    }
  }
  fields = values;
  return true;
}

bool ReadDateLayout(const char16_t* text, DateFieldValues& fields) { return ReadPart<kYear>(text, fields); }

// The time part once the units before it are known to be no terminator.
bool ReadTimeLayout(const char16_t* text, TimeFieldValues& fields) {
  return HoldsUnits(text, kTimePartStart) && ReadPart<kHours>(text, fields);
}

} // namespace plain

} // namespace dts
