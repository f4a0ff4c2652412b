// The built library as the host sees it: loaded from beside the test
// program and started once for the whole run, stopped and unloaded at the
// end; and calls into it on guarded host records.
#pragma once

#include <cstddef>

#include "guarded_records.h"
#include "host_call_checks.h"
#include "hosted_library.h"

namespace host {

const UserFunctionLibrary& Library();

// Records whose calls go to the loaded library's UF12CallFunction, with
// texts in blocks of their exact length.
inline harness::HostCall LibraryCall(std::size_t offset) {
  return harness::HostCall(Library().callFunction, offset);
}

} // namespace host
