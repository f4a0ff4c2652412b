// The formula functions as the host calls them: each takes the host's
// invocation, reads its first argument, computes its result from it and
// stores that result in the encoding of its kind. The function table
// (function_table.inc) names each function's computation and result kind
// in its row; Routine makes the routine of the row. A string function's
// reading of a text in the layout runs inline in its routine, and every
// other text, or a date that is not common, takes a slow path out of line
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

// Hands a result to the host: stores it in the result area in the
// encoding of its value (a Date or a Time as one 32-bit value, a Number,
// a DateTime as its two) and answers UFStatusOk.
struct GiveResult {
  UFInvocation* invocation;
  UFStatus operator()(int32_t value) const {
    StoreInt32Result(invocation, value);
    return Ok();
  }
  UFStatus operator()(double number) const {
    StoreNumberResult(invocation, number);
    return Ok();
  }
  UFStatus operator()(dts::DayAndSeconds both) const {
    StoreDateTimeResult(invocation, both.dayNumber, both.secondsOfDay);
    return Ok();
  }
  // UFStatusOk, as a value the optimiser cannot see through: clang, seeing
  // that the slow path always answers it, would answer it itself after
  // the slow path's call, which then could no longer be a jump.
  static UFStatus Ok() {
    UFStatus status = UFStatusOk;
    __asm__("" : "+r"(status));
    return status;
  }
};

// What each function computes from its first argument, handed to `give`.
// The String function writes its text into the host's output buffer
// instead.
inline UFStatus DateOfText(const UFArgument* argument, GiveResult give) {
  return dts::TextToDate(ArgumentText(argument), give);
}
inline void TimeStringOfText(char16_t* output, const UFArgument* argument) {
  dts::TextToTimeString(output, ArgumentText(argument), kResultTextCapacity);
}
inline UFStatus HundredthsOfText(const UFArgument* argument, GiveResult give) {
  return dts::TextToHundredths(ArgumentText(argument),
                               [give](int32_t hundredths) { return give(static_cast<double>(hundredths)); });
}
inline UFStatus DateTimeOfText(const UFArgument* argument, GiveResult give) {
  return dts::TextToDateTime(ArgumentText(argument), give);
}
inline UFStatus TimeFieldOfText(const UFArgument* argument, GiveResult give) {
  return dts::TextToTimeField(ArgumentText(argument), give);
}
inline UFStatus DateOfDateTime(const UFArgument* argument, GiveResult give) {
  return give(ArgumentDayNumber(argument));
}
inline UFStatus TimeOfDateTime(const UFArgument* argument, GiveResult give) {
  return give(ArgumentSecondsOfDay(argument));
}
inline UFStatus HundredthsOfDateTime(const UFArgument* argument, GiveResult give) {
  return give(dts::SecondsToHundredths(ArgumentSecondsOfDay(argument)));
}

// The contract every routine keeps: without a first argument it answers
// UFStatusArgumentMissing and writes nothing; otherwise it stores its
// result from that argument and answers UFStatusOk. Each path of a
// computation stores its own result, so that a string function's slow
// path is the routine's last act. Flattened, so that the string
// function's inline path, the calendar among it, is read here; its slow
// path stays out of line.
template <ResultKind kKind, auto kCompute> [[gnu::flatten]] UFStatus Routine(UFInvocation* invocation) {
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
    return UFStatusOk;
  } else {
    return kCompute(argument, GiveResult{invocation});
  }
}

} // namespace uf
