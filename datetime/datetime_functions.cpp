#include "calendar.h"
#include "functions.h"
#include "routine.h"

UFStatus DateTimeToDate(UFInvocation* invocation) {
  return WithFirstArgument(invocation, [invocation](const UFArgument* argument) {
    StoreDateResult(invocation, ArgumentDayNumber(argument));
  });
}

UFStatus DateTimeToTime(UFInvocation* invocation) {
  return WithFirstArgument(invocation, [invocation](const UFArgument* argument) {
    StoreTimeResult(invocation, ArgumentSecondsOfDay(argument));
  });
}

namespace {

constexpr int32_t kSecondsPerDay = 86400;

// The hundredths of a time of day by their definition: split into
// hours, minutes and seconds, then summed and scaled in doubles.
constexpr double SplitHundredths(int32_t secondsOfDay) {
  const HmsParts parts = SecondsToHms(secondsOfDay);
  return ((parts.hours * 3600.0 + parts.minutes * 60.0) + parts.seconds) * 100.0;
}

// Every step of that sum is an integer far below 2^53, so it is exact and
// equals the seconds times 100: checked here for every time of the day.
constexpr bool SplitEqualsScaledSeconds() {
  for (int32_t seconds = 0; seconds < kSecondsPerDay; ++seconds) {
    if (SplitHundredths(seconds) != seconds * 100.0) {
      return false;
    }
  }
  return true;
}
static_assert(SplitEqualsScaledSeconds(), "the split of a time of day adds up to its seconds exactly");

} // namespace

// Hundredths of a second since midnight: within a day the product is the
// split's exact sum (above). Outside it (the invalid marker -1 above all)
// the 16-bit split would wrap into a plausible-looking time, so the value
// is scaled as it stands and stays visibly out of range.
UFStatus DateTimeToSeconds(UFInvocation* invocation) {
  return WithFirstArgument(invocation, [invocation](const UFArgument* argument) {
    StoreNumberResult(invocation, ArgumentSecondsOfDay(argument) * 100.0);
  });
}
