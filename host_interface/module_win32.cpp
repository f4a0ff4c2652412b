// Load notifications on Windows: the only place the library learns its own
// module handle.
#include <windows.h>

#include "library_state.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
  (void)reason;
  (void)reserved;
  uf::State.moduleHandle = module;
  return TRUE;
}
