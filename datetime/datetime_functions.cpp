#include "calendar.h"
#include "functions.h"

UFStatus DateTimeToDate(UFInvocation* invocation) {
  const UFArgument* argument = GetArgument(invocation, 1);
  if (argument == nullptr) {
    return UFStatusArgumentMissing;
  }
  StoreDateResult(invocation, ArgumentDayNumber(argument));
  return UFStatusOk;
}

UFStatus DateTimeToTime(UFInvocation* invocation) {
  const UFArgument* argument = GetArgument(invocation, 1);
  if (argument == nullptr) {
    return UFStatusArgumentMissing;
  }
  StoreTimeResult(invocation, ArgumentSecondsOfDay(argument));
  return UFStatusOk;
}

namespace {
constexpr int32_t kSecondsPerDay = 86400;
}

// Hundredths of a second since midnight. Within a day the 16-bit split
// gives exactly 100 times the seconds; outside it (the invalid marker -1
// above all) the split would wrap into a plausible-looking time, so every
// other value is scaled as it stands and stays visibly out of range.
UFStatus DateTimeToSeconds(UFInvocation* invocation) {
  const UFArgument* argument = GetArgument(invocation, 1);
  if (argument == nullptr) {
    return UFStatusArgumentMissing;
  }
  const int32_t secondsOfDay = ArgumentSecondsOfDay(argument);
  double hundredths = secondsOfDay * 100.0;
  if (secondsOfDay >= 0 && secondsOfDay < kSecondsPerDay) {
    const HmsParts parts = SecondsToHms(secondsOfDay);
    hundredths = ((parts.hours * 3600.0 + parts.minutes * 60.0) + parts.seconds) * 100.0;
  }
  StoreNumberResult(invocation, hundredths);
  return UFStatusOk;
}
