// The fixed-position fields of the date-time layout "2004/02/29 13:45:07"
// (date_layout.h), read as the C runtime's string-to-integer conversion
// reads a scratch copy of each field.
#pragma once

#include <algorithm>
#include <cstdint>

#include "code_layout.h"
#include "date_layout.h"
#include "layout_readers.h"

namespace dts {

// The value of the field of `length` units at `start`: the field is copied
// into a zero-filled scratch area of 33 units (at most `length` units, and
// none from the text's terminator on), then converted: leading white space,
// an optional sign, digits up to the first non-digit; no digit gives 0. A
// start or length below 0, or a field reaching past unit 32, copies nothing.
int32_t FieldToInt(const char16_t* text, int32_t start, int32_t length);

// The six fixed fields by FieldToInt, the year, month and day first; the
// fields before `first` hold 0.
FixedFieldValues ReadFixedFields(const char16_t* text, LayoutField first = kYear);

// The fields from `first` on, the ones before it 0, of a text that the
// layout reader declines. A text that holds the layout's units with digits
// in every unit of those fields, as one in the layout whose loads would
// leave its page does (about one in a hundred of a column of texts laid one
// after another), is read by the plain reader, unit by unit; any other by
// FieldToInt, field by field, which gives the same values for such a text.
FixedFieldValues ReadDeclinedFields(const char16_t* text, LayoutField first);

// kTake, a function of FixedFieldValues, of the declined text's fields.
template <auto kTake> auto TakeDeclinedFields(const char16_t* text, LayoutField first) {
  return kTake(ReadDeclinedFields(text, first));
}

// kTake of ReadFixedFields(text, first), handed to `give`. Every field of
// a text that holds units 0 to 18 with digits in all fourteen units of the
// six fields reads by FieldToInt as the plain decimal value of its digits:
// the scratch copy holds exactly those digits, with no white space or sign
// before them. Such a text, where the layout reader takes it in its loads,
// is read as a whole; any other text, one near its page's end among them,
// on the slow path, which gives the same values.
template <auto kTake, typename Give>
auto GiveFixedFields(const char16_t* text, LayoutField first, Give give) {
  // Left unset: ReadWholeLayout sets every field when it takes the text.
  FixedFieldValues values;
  if (DTS_RARELY(!ReadWholeLayout(text, values))) {
    return GiveOutOfLine<TakeDeclinedFields<kTake>>(give, text, first);
  }
  std::fill(values.begin(), values.begin() + first, 0);
  return give(kTake(values));
}

} // namespace dts
