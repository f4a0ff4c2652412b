// An allocator that starts each block on a page of its own, so that data
// the two builds' processes time lie at the same place within their pages
// whatever their heaps do: where a load's and an earlier store's addresses
// agree in their low twelve bits, the processor holds the load back as if
// it read the store, and a handful of records that meet that in one build
// and not in the other measure the heap, not the code.
#pragma once

#include <cstddef>
#include <new>

#include "datetime/text_blocks.h"

template <typename T> struct PageAligned {
  using value_type = T;

  PageAligned() = default;
  template <typename U> PageAligned(const PageAligned<U>&) {}

  T* allocate(std::size_t count) {
    return static_cast<T*>(::operator new (count * sizeof(T), std::align_val_t{dts::kPageBytes}));
  }
  void deallocate(T* block, std::size_t) { ::operator delete (block, std::align_val_t{dts::kPageBytes}); }

  template <typename U> bool operator==(const PageAligned<U>&) const { return true; }
  template <typename U> bool operator!=(const PageAligned<U>&) const { return false; }
};
