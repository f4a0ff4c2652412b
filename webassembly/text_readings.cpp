// What the library's readers take from a text, for the function
// reference's playground: the fields the date scan of DTSToDateW and the
// time scan of DTSToSecondsW read and where each scan stopped, and the six
// fixed fields of DTSToDateTimeW and DTSToTimeFieldW. The page tells from
// them a result that is a valid value but not what the text says. Exported
// by the WebAssembly module only, beside the host's entry points; the
// library's own exports are the host's ten.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "datetime/date_layout.h"
#include "datetime/fixed_fields.h"
#include "datetime/text_blocks.h"
#include "datetime/text_scan.h"

namespace {

// The readings, in the order the page reads them (32-bit each).
enum Reading : std::size_t {
  kDateFieldsRead, // conversions of "%4d/%2d/%2d" that succeeded
  kDateYear,       // their values; a field not read holds 0
  kDateMonth,
  kDateDay,
  kDateEnd,        // units from the text's start to the end of the last conversion read
  kYearEnd,        // ... of the year's conversion alone
  kTimeFieldsRead, // conversions of "%2d:%2d:%2d.%2d" from position 11 that succeeded
  kTimeHours,
  kTimeMinutes,
  kTimeSeconds,
  kTimeHundredths,
  kTimeEnd,   // from the text's start, as kDateEnd
  kClockEnd,  // ... of the hours, minutes and seconds alone
  kFixedYear, // the six fixed fields, as DTSToDateTimeW reads them
  kFixedMonth,
  kFixedDay,
  kFixedHours,
  kFixedMinutes,
  kFixedSeconds,
  kReadingCount
};

constexpr std::size_t kScanValues = sizeof dts::ScanLayout::widths;

struct ScanOutcome {
  int read;
  int32_t values[kScanValues];

  bool operator==(const ScanOutcome& other) const {
    return read == other.read && std::memcmp(values, other.values, sizeof values) == 0;
  }
};

ScanOutcome Scan(const char16_t* text, const dts::ScanLayout& layout) {
  ScanOutcome outcome{};
  outcome.read = dts::ScanFields(text, layout, outcome.values);
  return outcome;
}

// The units that the scan of `text` (`length` units) took: the end of its
// last conversion that succeeded, found from the scanner's own results on
// copies of the text's starts. A start of n units scans as the whole text
// from the scan's end on, and never before it: either its results differ,
// or the unit at n is a digit that the scan took (a 0 after the field's
// zeros), which shows when a 1 stands there instead. The test holds from
// the end on and fails before it, so the end is searched by halves.
std::size_t ScanEnd(const char16_t* text, std::size_t length, const dts::ScanLayout& layout, char16_t* copy) {
  const ScanOutcome whole = Scan(text, layout);
  auto scansAsWhole = [&](std::size_t units) {
    std::memcpy(copy, text, units * sizeof(char16_t));
    copy[units] = 0;
    if (!(Scan(copy, layout) == whole)) {
      return false;
    }
    if (units == length || !dts::IsScanDigit(dts::UnitAt(text, units))) {
      return true;
    }
    copy[units] = u'1';
    copy[units + 1] = 0;
    return Scan(copy, layout) == whole;
  };
  std::size_t low = 0;
  std::size_t high = length;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (scansAsWhole(middle)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

} // namespace

// Writes the readings of `text` into `readings` (kReadingCount values). Returns 0, or -1 when no memory for a
// copy of the text was had.
extern "C" __attribute__((visibility("default"))) int32_t DTSTextReadings(const char16_t* text,
                                                                          int32_t* readings) {
  std::memset(readings, 0, kReadingCount * sizeof(int32_t));
  const std::size_t length = dts::UnitsBeforeTerminator(text, SIZE_MAX);
  auto* copy = static_cast<char16_t*>(std::malloc((length + 2) * sizeof(char16_t)));
  if (copy == nullptr) {
    return -1;
  }
  const ScanOutcome date = Scan(text, dts::kDateScanLayout);
  readings[kDateFieldsRead] = date.read;
  std::memcpy(readings + kDateYear, date.values, dts::kDateFieldCount * sizeof(int32_t));
  readings[kDateEnd] = static_cast<int32_t>(ScanEnd(text, length, dts::kDateScanLayout, copy));
  readings[kYearEnd] = static_cast<int32_t>(ScanEnd(text, length, dts::ScanLayoutOf(dts::kYear, 1), copy));

  const char16_t* time = dts::TextFrom(text, dts::kTimePartStart);
  const auto timeStart = static_cast<std::size_t>(time - text);
  const ScanOutcome clock = Scan(time, dts::kTimeScanLayout);
  readings[kTimeFieldsRead] = clock.read;
  std::memcpy(readings + kTimeHours, clock.values, (dts::kLayoutFieldCount - dts::kHours) * sizeof(int32_t));
  readings[kTimeEnd] =
      static_cast<int32_t>(timeStart + ScanEnd(time, length - timeStart, dts::kTimeScanLayout, copy));
  readings[kClockEnd] = static_cast<int32_t>(
      timeStart + ScanEnd(time, length - timeStart, dts::ScanLayoutOf(dts::kHours, 3), copy));

  const dts::FixedFieldValues fixed = dts::ReadFixedFields(text);
  for (std::size_t field = 0; field < dts::kFixedFieldCount; ++field) {
    readings[kFixedYear + field] = fixed[field];
  }
  std::free(copy);
  return 0;
}
