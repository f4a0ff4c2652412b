/*
 * Sends calls made on guarded host records to the linked-in UF12CallFunction, handing it the
 * untyped invocation pointer as UFInvocation.
 */
#include "core_call.h"

#include "call_path.h"
#include "host_interface/exports.h"

namespace core_test {

int32_t CallCore(uint32_t index, void* invocation) {
  return UF12CallFunction(index, static_cast<UFInvocation*>(invocation));
}

} // namespace core_test

namespace call_path {

harness::HostCall Records(std::size_t offset) { return core_test::CoreCall(offset); }

} // namespace call_path
