#include "core_call.h"

#include "host_interface/exports.h"

namespace core_test {

int32_t CallCore(uint32_t index, void* invocation) {
  return UF12CallFunction(index, static_cast<UFInvocation*>(invocation));
}

} // namespace core_test
