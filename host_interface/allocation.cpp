/*
 * Routes allocation through a replaceable function, malloc when none is set; release is always
 * free, so a replacement must return blocks free accepts.
 */
#include "allocation.h"

#include <cstdlib>

namespace uf {

namespace {
LibraryAllocator CurrentAllocator = nullptr;
}

void* AllocateLibraryMemory(std::size_t size) {
  return CurrentAllocator != nullptr ? CurrentAllocator(size) : std::malloc(size);
}

void ReleaseLibraryMemory(void* block) { std::free(block); }

void SetLibraryAllocator(LibraryAllocator allocator) { CurrentAllocator = allocator; }

} // namespace uf
