/*
 * Supplies the guard pages' memory through VirtualAlloc and VirtualProtect, which set access by
 * whole pages.
 */
#include <windows.h>

#include <cstdlib>

#include "guarded_pages.h"

namespace page_memory {

std::size_t PageBytes() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwPageSize;
}

unsigned char* Map(std::size_t bytes) {
  return static_cast<unsigned char*>(VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
}

void MakeInaccessible(unsigned char* first, std::size_t bytes) {
  DWORD previous = 0;
  if (!VirtualProtect(first, bytes, PAGE_NOACCESS, &previous)) {
    std::abort();
  }
}

// MEM_RELEASE demands a size of 0 and the address VirtualAlloc returned, and frees the whole
// mapping.
void Unmap(unsigned char* first, std::size_t /*bytes*/) { VirtualFree(first, 0, MEM_RELEASE); }

} // namespace page_memory
