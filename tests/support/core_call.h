// Calls of the statically linked core as a host makes them: guarded host
// records whose calls go to the core's UF12CallFunction, and the records
// seen through the library's own opaque types.
#pragma once

#include <cstddef>
#include <cstdint>

#include "guarded_records.h"
#include "host_interface/uf_records.h"

namespace core_test {

// UF12CallFunction behind the harness's call function.
int32_t CallCore(uint32_t index, void* invocation);

// Records for the core's unit suites; their texts have digits behind the
// terminator, so a read past it shows even without a sanitizer.
inline harness::HostCall CoreCall(std::size_t offset, std::size_t nodeCapacity = 4) {
  return harness::HostCall(CallCore, offset, harness::TextPlacement::DigitsBehind, nodeCapacity);
}

inline UFInvocation* InvocationOf(harness::HostCall& call) {
  return static_cast<UFInvocation*>(call.Invocation());
}
inline const UFArgument* NodeOf(const harness::HostCall& call, std::size_t index) {
  return static_cast<const UFArgument*>(call.Node(index));
}

// Runs one routine directly on the call's records.
inline UFStatus RunRoutine(harness::HostCall& call, UFStatus (*routine)(UFInvocation*)) {
  return static_cast<UFStatus>(
      call.Run([routine](void* invocation) { return routine(static_cast<UFInvocation*>(invocation)); }));
}

} // namespace core_test
