// The WebAssembly build has no module file and no load notification: the
// library's module handle is the address of its own state, a value that is
// never null, which the built-in English lines accept as their owner.
#include "library_state.h"

namespace {

__attribute__((constructor)) void RecordModuleHandle() { uf::State.moduleHandle = &uf::State; }

} // namespace
