// The formula functions as the host calls them: each takes the host's
// invocation, reads its first argument, computes its result from it and
// stores that result in the encoding of its kind. The function table
// (function_table.inc) names each function's computation and result kind
// in its row; Routine makes the routine of the row.
//
// A computation with a quick form (kQuickForm) is tried that way first:
// for a text the quick form takes, the routine opens no frame and saves
// only the registers the quick reading needs, and it hands every other
// call on to the whole routine, out of line and by a jump, so that the
// registers and the frame the whole reading needs are paid for only by
// the texts that need it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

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
// A quick form of a computation: true with the result for a text that
// kQuickly takes (date_time_text.h), false for any other, a null text
// pointer among them.
template <auto kQuickly, typename Value> bool QuickOfText(const UFArgument* argument, Value& value) {
  const char16_t* text = ArgumentTextPointer(argument);
  return text != nullptr && kQuickly(text, value);
}

// The computations with a quick form, each beside its own; nullptr for the
// others.
template <auto kCompute> inline constexpr auto kQuickForm = nullptr;
template <> inline constexpr auto kQuickForm<DateOfText> = QuickOfText<dts::TextToDateQuickly, int32_t>;
template <>
inline constexpr auto kQuickForm<DateTimeOfText> =
    QuickOfText<dts::TextToDateTimeQuickly, dts::DayAndSeconds>;
template <>
inline constexpr auto kQuickForm<TimeFieldOfText> = QuickOfText<dts::TextToTimeFieldQuickly, int32_t>;

// Told by the type, which every compiler takes as a constant: a function
// pointer compared with null is not one under every sanitizer.
template <auto kCompute>
inline constexpr bool kHasQuickForm =
    !std::is_null_pointer_v<std::remove_cv_t<decltype(kQuickForm<kCompute>)>>;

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
template <ResultKind kKind, auto kCompute> UFStatus WholeRoutine(UFInvocation* invocation) {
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

template <ResultKind kKind, auto kCompute>
[[gnu::noinline]] UFStatus WholeRoutineOutOfLine(UFInvocation* invocation) {
  return WholeRoutine<kKind, kCompute>(invocation);
}

// The routine of a row: the quick form first where there is one. Its call
// of the whole routine is the routine's last act, so that compilers make
// it a jump.
template <ResultKind kKind, auto kCompute> UFStatus Routine(UFInvocation* invocation) {
  if constexpr (kHasQuickForm<kCompute>) {
    const UFArgument* argument = GetArgument(invocation, 1);
    // Left unset: the quick form sets it when it takes the text.
    decltype(kCompute(argument)) value;
    if (argument != nullptr && kQuickForm<kCompute>(argument, value)) {
      StoreResult<kKind>(invocation, value);
      return UFStatusOk;
    }
    return WholeRoutineOutOfLine<kKind, kCompute>(invocation);
  } else {
    return WholeRoutine<kKind, kCompute>(invocation);
  }
}

} // namespace uf
