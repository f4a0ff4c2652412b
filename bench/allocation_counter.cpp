// The program defines the malloc family itself, forwarding to the C
// library's own entry points. Definitions in the executable take
// precedence over the C library's for every module of the process, the
// library loaded with dlopen included, so each of its allocations passes here.
#include "allocation_counter.h"

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
}

namespace {
std::atomic<uint64_t> Allocations{0};

void Count() { Allocations.fetch_add(1, std::memory_order_relaxed); }
} // namespace

uint64_t HeapAllocationCount() { return Allocations.load(std::memory_order_relaxed); }

extern "C" {
void* malloc(std::size_t size) noexcept {
  Count();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
  Count();
  return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) noexcept {
  Count();
  return __libc_realloc(block, size);
}
}
