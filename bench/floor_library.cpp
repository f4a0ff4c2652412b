// The floor under every figure of the benchmark: one export of a library
// of its own, taking UF12CallFunction's arguments and returning a
// constant. Called through a pointer as UF12CallFunction is, it costs what
// any call into a loaded library costs, with no dispatch and no work.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) int32_t FloorCallFunction(uint32_t /*index*/,
                                                                            void* /*invocation*/) {
  return 0;
}
