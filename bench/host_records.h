// The records a host builds for one formula call, packed byte for byte:
// the invocation (result area at 2, first argument at 30) and one argument
// node (next at 2, value at 16). Written with memcpy at their offsets.
#pragma once

#include <cstdint>

// Aligned to a cache line, so that the timings do not depend on where the
// heap puts a record: a pointer at byte 30 of a record that starts 32 bytes
// into a line straddles two lines and costs about a nanosecond more.
struct alignas(64) HostCall {
  unsigned char invocation[40];
  unsigned char argument[24];
};

// One String argument; `output` is the 511-unit buffer for a String result.
void BindText(HostCall& call, const char16_t* text, char16_t* output);
// One DateTime argument.
void BindDateTime(HostCall& call, int32_t dayNumber, int32_t secondsOfDay);

int32_t ResultInt32(const HostCall& call, int offset = 0);
double ResultNumber(const HostCall& call);
