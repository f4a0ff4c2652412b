// The eight formula functions by their index in the library's catalog, and
// the shape of each one's call: what it takes and what it writes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace catalog {

enum FunctionIndex : uint32_t {
  kDTSToDateW,
  kDTSToTimeStringW,
  kDTSToSecondsW,
  kDTSToDateTimeW,
  kDTSToTimeFieldW,
  kDateTimeToDate,
  kDateTimeToTime,
  kDateTimeToSeconds,
  kFunctionCount
};

// The string functions come first, then those that take a DateTime.
constexpr bool TakesText(uint32_t index) { return index < kDateTimeToDate; }
// The one String result, written into the host's output buffer.
constexpr bool WritesText(uint32_t index) { return index == kDTSToTimeStringW; }
// Bytes of the result area each function writes.
constexpr std::size_t kResultBytes[kFunctionCount] = {4, 0, 8, 8, 4, 4, 4, 8};

} // namespace catalog
