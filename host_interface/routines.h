// The eight formula functions as the host calls them: each takes the
// host's invocation, reads its first argument and stores its result.
#pragma once

#include "uf_records.h"

namespace uf {

// Take a date-time string, laid out as "2004/02/29 13:45:07.25".
UFStatus DTSToDateW(UFInvocation* invocation);
UFStatus DTSToTimeStringW(UFInvocation* invocation);
UFStatus DTSToSecondsW(UFInvocation* invocation);
UFStatus DTSToDateTimeW(UFInvocation* invocation);
UFStatus DTSToTimeFieldW(UFInvocation* invocation);

// Take a DateTime value.
UFStatus DateTimeToDate(UFInvocation* invocation);
UFStatus DateTimeToTime(UFInvocation* invocation);
UFStatus DateTimeToSeconds(UFInvocation* invocation);

} // namespace uf
