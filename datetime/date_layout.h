// The date-time layout "2004/02/29 13:45:07.25", described once in a
// layout string: each field as the number of its digits, each separator as
// the one unit that stands between two fields. The fixed fields, the date
// and time scans, the layout readers and the time part's start are made
// from it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace dts {

// The date part "%4d/%2d/%2d", one unit, then the time part
// "%2d:%2d:%2d.%2d". The date part's separators are matched by the date
// scan and its reader; the time part's by the time scan alone, as the
// fixed fields read each field apart from the others.
inline constexpr char16_t kLayoutString[] = u"4/2/2 2:2:2.2";

// The fields in the order of the layout string. The fixed fields are all
// but the hundredths, which only the time scan reads.
enum LayoutField { kYear, kMonth, kDay, kHours, kMinutes, kSeconds, kHundredths, kLayoutFieldCount };
constexpr std::size_t kDateFieldCount = kHours;
constexpr std::size_t kFixedFieldCount = kHundredths;

// The values of the fixed fields and of the date part's, indexed by
// LayoutField.
using FixedFieldValues = std::array<int32_t, kFixedFieldCount>;
using DateFieldValues = std::array<int32_t, kDateFieldCount>;
// The values of the time part's fields, the hours first.
using TimeFieldValues = std::array<int32_t, kLayoutFieldCount - kHours>;

// Where a field lies: its first unit, its number of units, and the unit
// before it (0 before the first field).
struct FieldPlace {
  std::size_t start;
  std::size_t width;
  char16_t separator;
};

namespace layout_string {

constexpr bool IsWidth(char16_t unit) { return unit >= u'1' && unit <= u'9'; }

// Widths at the even positions, one separator at each odd one, a field for
// every LayoutField.
constexpr bool IsWellFormed() {
  constexpr std::size_t kLength = sizeof kLayoutString / sizeof kLayoutString[0] - 1;
  bool wellFormed = kLength == 2 * kLayoutFieldCount - 1;
  for (std::size_t position = 0; position < kLength; ++position) {
    wellFormed = wellFormed && IsWidth(kLayoutString[position]) == (position % 2 == 0);
  }
  return wellFormed;
}
static_assert(IsWellFormed(), "a width for each field, one separator between neighbours");

constexpr std::array<FieldPlace, kLayoutFieldCount> Places() {
  std::array<FieldPlace, kLayoutFieldCount> places{};
  std::size_t unit = 0;
  for (std::size_t field = 0; field < kLayoutFieldCount; ++field) {
    const char16_t separator = field == 0 ? char16_t{0} : kLayoutString[2 * field - 1];
    unit += field == 0 ? 0 : 1;
    const auto width = static_cast<std::size_t>(kLayoutString[2 * field] - u'0');
    places[field] = {unit, width, separator};
    unit += width;
  }
  return places;
}

} // namespace layout_string

inline constexpr std::array<FieldPlace, kLayoutFieldCount> kFieldPlaces = layout_string::Places();

// The unit after field `field`.
constexpr std::size_t FieldEnd(std::size_t field) {
  return kFieldPlaces[field].start + kFieldPlaces[field].width;
}

// The date part ends with the day, the fixed fields with the seconds; the
// time part begins with the hours.
constexpr std::size_t kDateLayoutUnits = FieldEnd(kDateFieldCount - 1);
constexpr std::size_t kLayoutUnits = FieldEnd(kFixedFieldCount - 1);
constexpr std::size_t kTimePartStart = kFieldPlaces[kHours].start;

} // namespace dts
