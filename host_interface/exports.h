// The library's exported entry points, with C linkage, found by the host
// by name, as the host's contract include/dtstring.h declares them. The
// function family lives in exports.cpp, the lifecycle family in
// lifecycle.cpp.
#pragma once

#include <cstdint>

#include "uf_records.h"
