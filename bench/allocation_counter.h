// Counts the process's heap allocations, the loaded library's included.
#pragma once

#include <cstdint>

// Allocations (malloc, calloc, realloc, and so operator new) since start-up.
uint64_t HeapAllocationCount();
