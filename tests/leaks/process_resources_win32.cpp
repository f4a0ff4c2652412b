// Heap in use from HeapWalk over every process heap; threads and modules
// from a Toolhelp snapshot; file mappings from VirtualQuery over the
// address space. GetProcessMemoryInfo and GetProcessHandleCount would be
// simpler, but Wine reports 0 for both.
#include <windows.h>

#include <tlhelp32.h>

#include <algorithm>

#include "process_resources.h"
#include "wide_text_win32.h"

namespace {

// Enough for the process heaps of any run here; counted before anything
// is allocated, so the measurement itself does not touch the heap.
constexpr DWORD kMaxHeaps = 256;

uint64_t HeapBytesInUse() {
  HANDLE heaps[kMaxHeaps];
  const DWORD count = std::min(GetProcessHeaps(kMaxHeaps, heaps), kMaxHeaps);
  uint64_t bytes = 0;
  for (DWORD i = 0; i < count; ++i) {
    if (!HeapLock(heaps[i])) {
      continue;
    }
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heaps[i], &entry)) {
      if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) {
        bytes += entry.cbData;
      }
    }
    HeapUnlock(heaps[i]);
  }
  return bytes;
}

void ReadSnapshot(ProcessResources& resources) {
  const DWORD process = GetCurrentProcessId();
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD | TH32CS_SNAPMODULE, process);
  if (snapshot == INVALID_HANDLE_VALUE) {
    return;
  }
  THREADENTRY32 thread{};
  thread.dwSize = sizeof thread;
  for (BOOL more = Thread32First(snapshot, &thread); more; more = Thread32Next(snapshot, &thread)) {
    resources.threads += thread.th32OwnerProcessID == process ? 1 : 0;
  }
  MODULEENTRY32W module{};
  module.dwSize = sizeof module;
  for (BOOL more = Module32FirstW(snapshot, &module); more; more = Module32NextW(snapshot, &module)) {
    resources.modules.push_back(NarrowText(module.szExePath));
  }
  CloseHandle(snapshot);
  std::sort(resources.modules.begin(), resources.modules.end());
}

// One mapping per allocation: a mapped image or file spans several regions
// that share their allocation base.
std::size_t FileMappings() {
  std::size_t mappings = 0;
  const void* lastBase = nullptr;
  MEMORY_BASIC_INFORMATION region{};
  for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;
       at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
    if ((region.Type == MEM_IMAGE || region.Type == MEM_MAPPED) && region.AllocationBase != lastBase) {
      ++mappings;
      lastBase = region.AllocationBase;
    }
  }
  return mappings;
}

} // namespace

ProcessResources MeasureProcess() {
  ProcessResources resources;
  resources.heapBytesInUse = HeapBytesInUse();
  ReadSnapshot(resources);
  resources.mappings = FileMappings();
  return resources;
}
