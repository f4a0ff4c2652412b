// The host records of a suite that is built once for each call path: with
// the core linked in (core_call.cpp) and against the loaded library
// (library_calls.cpp), each of which defines them.
#pragma once

#include <cstddef>

#include "guarded_records.h"

namespace call_path {

// Records at `offset` past an 8-byte boundary whose calls go to this
// build's UF12CallFunction.
harness::HostCall Records(std::size_t offset);

} // namespace call_path
