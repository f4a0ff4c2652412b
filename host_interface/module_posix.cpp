// ELF has no load notifications: the library finds its own module at load
// time. The handle is the base address of the loaded object, which the
// locale library resolves back to the library's file with dladdr.
#include <dlfcn.h>

#include "library_state.h"

namespace {

__attribute__((constructor)) void RecordModuleHandle() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&RecordModuleHandle), &info) != 0) {
    uf::State.moduleHandle = info.dli_fbase;
  }
}

} // namespace
