// The contract every routine keeps: without a first argument it answers
// UFStatusArgumentMissing and writes nothing; otherwise it stores its
// result from that argument and answers UFStatusOk.
#pragma once

#include "host_interface/uf_records.h"

template <typename StoreResult>
inline UFStatus WithFirstArgument(UFInvocation* invocation, StoreResult storeResult) {
  const UFArgument* argument = GetArgument(invocation, 1);
  if (argument == nullptr) {
    return UFStatusArgumentMissing;
  }
  storeResult(argument);
  return UFStatusOk;
}
