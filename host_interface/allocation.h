// Every heap block the library owns (catalog array, text copies) comes from
// here, so that a test can make any chosen allocation fail.
#pragma once

#include <cstddef>

namespace uf {

void* AllocateLibraryMemory(std::size_t size);
void ReleaseLibraryMemory(void* block);

// Test seam: replaces the allocator (null restores malloc). Not exported.
using LibraryAllocator = void* (*)(std::size_t size);
void SetLibraryAllocator(LibraryAllocator allocator);

} // namespace uf
