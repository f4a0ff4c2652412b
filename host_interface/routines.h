// The formula functions as the host calls them: each takes the host's
// invocation, reads its first argument, computes its result from it and
// stores that result in the encoding of its kind. The function table
// (function_table.inc) names each function's computation and result kind
// in its row; Routine makes the routine of the row. A string function's
// reading of a text in the layout runs inline in its routine, and every
// other text takes the function's slow path out of line
// (datetime/code_layout.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "datetime/calendar.h"
#include "datetime/date_time_text.h"
#include "uf_records.h"

namespace uf {

// The kinds of result, named as the prototypes name them.
enum class ResultKind : uint8_t { kDate, kTime, kNumber, kDateTime, kString };

// What each function computes from its first argument. The String
// function writes its text into the host's output buffer instead.
inline int32_t DateOfText(const UFArgument* argument) { return dts::TextToDate(ArgumentText(argument)); }
inline void TimeStringOfText(char16_t* output, const UFArgument* argument) {
  dts::TextToTimeString(output, ArgumentText(argument), kResultTextCapacity);
}
inline double HundredthsOfText(const UFArgument* argument) {
  return static_cast<double>(dts::TextToHundredths(ArgumentText(argument)));
}
inline dts::DayAndSeconds DateTimeOfText(const UFArgument* argument) {
  return dts::TextToDateTime(ArgumentText(argument));
}
inline int32_t TimeFieldOfText(const UFArgument* argument) {
  return dts::TextToTimeField(ArgumentText(argument));
}
inline int32_t DateOfDateTime(const UFArgument* argument) { return ArgumentDayNumber(argument); }
inline int32_t TimeOfDateTime(const UFArgument* argument) { return ArgumentSecondsOfDay(argument); }
inline double HundredthsOfDateTime(const UFArgument* argument) {
  return dts::SecondsToHundredths(ArgumentSecondsOfDay(argument));
}

template <ResultKind kKind, typename Value> void StoreResult(UFInvocation* invocation, Value value) {
  if constexpr (kKind == ResultKind::kDate || kKind == ResultKind::kTime) {
    StoreInt32Result(invocation, value);
  } else if constexpr (kKind == ResultKind::kNumber) {
    StoreNumberResult(invocation, value);
  } else {
    static_assert(kKind == ResultKind::kDateTime, "a String result goes to the output buffer");
    StoreDateTimeResult(invocation, value.dayNumber, value.secondsOfDay);
  }
}

// The contract every routine keeps: without a first argument it answers
// UFStatusArgumentMissing and writes nothing; otherwise it stores its
// result from that argument and answers UFStatusOk.
template <ResultKind kKind, auto kCompute> UFStatus Routine(UFInvocation* invocation) {
  char16_t* output = nullptr;
  if constexpr (kKind == ResultKind::kString) {
    // Without an output buffer there is nowhere to put the text. The host
    // knows no status for that; 6 is the one by which a routine says that
    // it wrote nothing, as for a missing argument, so the host takes no
    // result from the call.
    output = ResultTextBuffer(invocation);
    if (output == nullptr) {
      return UFStatusArgumentMissing;
    }
  }
  const UFArgument* argument = GetArgument(invocation, 1);
  if (argument == nullptr) {
    return UFStatusArgumentMissing;
  }
  if constexpr (kKind == ResultKind::kString) {
    kCompute(output, argument);
  } else {
    StoreResult<kKind>(invocation, kCompute(argument));
  }
  return UFStatusOk;
}

} // namespace uf
