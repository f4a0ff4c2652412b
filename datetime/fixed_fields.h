// The fixed-position fields of the date-time layout "2004/02/29 13:45:07"
// (date_layout.h), read as the C runtime's string-to-integer conversion
// reads a scratch copy of each field.
#pragma once

#include <cstdint>

#include "date_layout.h"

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

} // namespace dts
