// What a process holds that a library loaded and unloaded again could
// leave behind: heap in use, threads, loaded modules and file mappings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ProcessResources {
  uint64_t heapBytesInUse = 0;
  std::size_t threads = 0;
  std::vector<std::string> modules; // file names of the loaded modules, sorted
  std::size_t mappings = 0;         // file-backed mappings, code and data
};

// The heap is measured first, before anything is allocated for the rest.
ProcessResources MeasureProcess();
