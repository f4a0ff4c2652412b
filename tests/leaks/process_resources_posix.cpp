// Heap in use from mallinfo2 (from AddressSanitizer's allocator when it
// serves malloc, as glibc's counters then stand still), threads from
// /proc/self/task, modules and file mappings from /proc/self/maps.
#include <dirent.h>
#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <sstream>

#include "process_resources.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer allocator's interface; GCC ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

uint64_t HeapBytesInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
#endif
}

std::size_t Threads() {
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) {
    return 0;
  }
  std::size_t threads = 0;
  while (const dirent* entry = readdir(tasks)) {
    threads += entry->d_name[0] != '.' ? 1 : 0;
  }
  closedir(tasks);
  return threads;
}

// Each line of /proc/self/maps is one mapping; a file-backed one names
// its file in the sixth field. A module is a file mapped executable.
void ReadMaps(ProcessResources& resources) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    std::istringstream fields(line);
    std::string range, permissions, offset, device, inode, path;
    fields >> range >> permissions >> offset >> device >> inode >> path;
    if (path.empty() || path[0] != '/') {
      continue;
    }
    ++resources.mappings;
    if (permissions.find('x') != std::string::npos) {
      resources.modules.push_back(path);
    }
  }
  std::sort(resources.modules.begin(), resources.modules.end());
}

} // namespace

ProcessResources MeasureProcess() {
  ProcessResources resources;
  resources.heapBytesInUse = HeapBytesInUse();
  resources.threads = Threads();
  ReadMaps(resources);
  return resources;
}
