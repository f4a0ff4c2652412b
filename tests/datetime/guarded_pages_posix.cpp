/*
 * Supplies the guard pages' memory through mmap and mprotect, whose protection covers whole pages
 * from a page-aligned address.
 */
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

#include "guarded_pages.h"

namespace page_memory {

std::size_t PageBytes() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

unsigned char* Map(std::size_t bytes) {
  void* first = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // mmap reports failure as MAP_FAILED, which is not null, while the GuardedPages constructor
  // tests for null.
  return first == MAP_FAILED ? nullptr : static_cast<unsigned char*>(first);
}

void MakeInaccessible(unsigned char* first, std::size_t bytes) {
  if (mprotect(first, bytes, PROT_NONE) != 0) {
    std::abort();
  }
}

void Unmap(unsigned char* first, std::size_t bytes) { munmap(first, bytes); }

} // namespace page_memory
