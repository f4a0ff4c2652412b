#include "exports.h"

#include "library_state.h"
#include "registry.h"

// The host passes only the indexes of its catalog (below kFunctionCount,
// up to kFunctionCount for the memory-calculation request and the
// message). Anything else must not call
// through a missing row or read outside a table, so it gets the answer of
// the terminator row: no result (status 6, nothing written), no
// memory-calculation routine (7), and the empty message text.

unsigned char* UF12GetFunctionDefinitions() { return uf::BuildCatalog(); }

UFStatus UF12CallFunction(uint32_t index, UFInvocation* invocation) {
  if (index >= uf::kFunctionCount || invocation == nullptr) {
    return UFStatusArgumentMissing;
  }
  return uf::CallRoutines[index](invocation);
}

UFStatus UF12CallMemCalcFunction(uint32_t index, void* request) {
  if (index > uf::kFunctionCount || uf::FunctionTable[index].memCalcRoutine == nullptr) {
    return UFStatusNoMemCalc;
  }
  return uf::FunctionTable[index].memCalcRoutine(request);
}

const char16_t* UF12ErrorRecovery(const void* errorInfo) {
  static constexpr char16_t kNoMessage[1] = {0};
  if (errorInfo == nullptr) {
    return kNoMessage;
  }
  const auto messageIndex = uf::Load<uint16_t>(errorInfo, uf::kErrorInfoMessageIndex);
  return messageIndex < uf::kMessageCount ? uf::MessageTable[messageIndex] : kNoMessage;
}
