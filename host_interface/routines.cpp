/*
 * Answers the host's formula calls: five routines read a text argument through the dts functions,
 * three take a date-time argument apart. Each passes WithFirstArgument a lambda that computes and
 * stores the result, which keeps the missing-argument check and the status in one place.
 */
#include "routines.h"

#include "datetime/calendar.h"
#include "datetime/date_time_text.h"

namespace uf {

namespace {

// The contract every routine keeps: without a first argument it answers
// UFStatusArgumentMissing and writes nothing; otherwise it stores its
// result from that argument and answers UFStatusOk.
template <typename StoreResult>
UFStatus WithFirstArgument(UFInvocation* invocation, StoreResult storeResult) {
  const UFArgument* argument = GetArgument(invocation, 1);
  if (argument == nullptr) {
    return UFStatusArgumentMissing;
  }
  storeResult(argument);
  return UFStatusOk;
}

} // namespace

UFStatus DTSToDateW(UFInvocation* invocation) {
  return WithFirstArgument(invocation, [invocation](const UFArgument* argument) {
    StoreDateResult(invocation, dts::TextToDate(ArgumentText(argument)));
  });
}

UFStatus DTSToTimeStringW(UFInvocation* invocation) {
  // Fetched before the argument, so a missing buffer ends the call before any text is read.
  char16_t* output = ResultTextBuffer(invocation);
  // Without an output buffer there is nowhere to put the result.
  if (output == nullptr) {
    return UFStatusArgumentMissing;
  }
  // Captures the buffer rather than the invocation: the text is written straight into it, within
  // kResultTextCapacity, and no store call follows.
  return WithFirstArgument(invocation, [output](const UFArgument* argument) {
    dts::TextToTimeString(output, ArgumentText(argument), kResultTextCapacity);
  });
}

UFStatus DTSToSecondsW(UFInvocation* invocation) {
  return WithFirstArgument(invocation, [invocation](const UFArgument* argument) {
    // The result is in hundredths, not in the seconds the routine's name suggests. Number results
    // are doubles, which hold any 32-bit integer exactly.
    StoreNumberResult(invocation, static_cast<double>(dts::TextToHundredths(ArgumentText(argument))));
  });
}

UFStatus DTSToDateTimeW(UFInvocation* invocation) {
  return WithFirstArgument(invocation, [invocation](const UFArgument* argument) {
    // One reading gives both halves, so the day and the seconds stored always belong to the same
    // text.
    const dts::DayAndSeconds value = dts::TextToDateTime(ArgumentText(argument));
    StoreDateTimeResult(invocation, value.dayNumber, value.secondsOfDay);
  });
}

UFStatus DTSToTimeFieldW(UFInvocation* invocation) {
  return WithFirstArgument(invocation, [invocation](const UFArgument* argument) {
    StoreTimeResult(invocation, dts::TextToTimeField(ArgumentText(argument)));
  });
}

UFStatus DateTimeToDate(UFInvocation* invocation) {
  return WithFirstArgument(invocation, [invocation](const UFArgument* argument) {
    // No text is read here: the day number already in the argument is passed on unchanged.
    StoreDateResult(invocation, ArgumentDayNumber(argument));
  });
}

UFStatus DateTimeToTime(UFInvocation* invocation) {
  return WithFirstArgument(invocation, [invocation](const UFArgument* argument) {
    StoreTimeResult(invocation, ArgumentSecondsOfDay(argument));
  });
}

UFStatus DateTimeToSeconds(UFInvocation* invocation) {
  return WithFirstArgument(invocation, [invocation](const UFArgument* argument) {
    // Converted so that a date-time argument gives the same unit as DTSToSecondsW gives for a
    // text.
    StoreNumberResult(invocation, dts::SecondsToHundredths(ArgumentSecondsOfDay(argument)));
  });
}

} // namespace uf
