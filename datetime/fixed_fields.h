// The fixed-position fields of the date-time layout "2004/02/29 13:45:07"
// (date_layout.h), read as the C runtime's string-to-integer conversion
// reads a scratch copy of each field.
#pragma once

#include <cstdint>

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

// kTake, a function of FixedFieldValues, of the fields from kFirst on of a
// text that a layout reader declines.
template <auto kTake, LayoutField kFirst> auto TakeDeclinedFields(const char16_t* text) {
  return kTake(ReadDeclinedFields(text, kFirst));
}

} // namespace dts
