// The records a host builds for one formula call, laid out as the host's
// record_layout.h gives them: the invocation and one argument node.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "record_layout.h"

// Aligned to a cache line, so that the timings do not depend on where the
// heap puts a record: a pointer at byte 30 of a record that starts 32 bytes
// into a line straddles two lines and costs about a nanosecond more.
struct alignas(64) CallRecords {
  unsigned char invocation[40]; // its fields end at byte 38
  unsigned char argument[host_layout::kArgumentFieldsEnd];
};
static_assert(sizeof(CallRecords) == 64, "one call's records fill one cache line");

// The host's buffer for a String result.
using OutputBuffer = std::array<char16_t, host_layout::kStringResultUnits>;

// One String argument; `output` is the buffer for a String result.
void BindText(CallRecords& call, const char16_t* text, char16_t* output);
// One DateTime argument.
void BindDateTime(CallRecords& call, int32_t dayNumber, int32_t secondsOfDay);

int32_t ResultInt32(const CallRecords& call, std::size_t within = 0);
double ResultNumber(const CallRecords& call);
