// The floor under every figure of the benchmark: one export of a library
// of its own, taking UF12CallFunction's arguments. It reads the first
// argument's text pointer and the text's first unit, as every string
// function must, and answers from that unit alone. Called through a
// pointer as UF12CallFunction is, it costs what any call into a loaded
// library costs with the text's memory touched, with no dispatch and no
// work.
#include <cstdint>

#include "record_layout.h"

#ifdef _WIN32
#define FLOOR_EXPORT __declspec(dllexport)
#else
#define FLOOR_EXPORT __attribute__((visibility("default")))
#endif

using namespace host_layout;

extern "C" FLOOR_EXPORT int32_t FloorCallFunction(uint32_t /*index*/, void* invocation) {
  const auto* argument = LoadAt<const unsigned char*>(invocation, kInvocationFirstArgument);
  if (argument == nullptr) {
    return kStatusArgumentMissing;
  }
  const auto* text = LoadAt<const char16_t*>(argument, kArgumentValue);
  return LoadAt<char16_t>(text, 0) == 0 ? kStatusArgumentMissing : kStatusOk;
}
