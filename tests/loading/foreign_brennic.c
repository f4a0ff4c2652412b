/* A foreign brennic-1-0.dll, such as one planted in a host's current
   directory: it exports the locale library's three ordinals and, when the
   loader runs its start-up code, leaves the marker file
   brennic-1-0.dll.ran beside itself. Its OpenResourceModule opens
   nothing, so a library that imports it shows no description lines. */
#include <windows.h>

#include <stdint.h>

static const wchar_t kMarkerEnding[] = L".ran";

static void LeaveMarker(HINSTANCE self) {
  wchar_t path[MAX_PATH + sizeof kMarkerEnding / sizeof kMarkerEnding[0]];
  const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    return;
  }
  lstrcpyW(path + length, kMarkerEnding);
  HANDLE marker = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (marker != INVALID_HANDLE_VALUE) {
    CloseHandle(marker);
  }
}

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH) {
    LeaveMarker(self);
  }
  return TRUE;
}

void* OpenResourceModule(void* owner, int32_t reserved, const uint16_t* pattern, int32_t flags) {
  (void)owner;
  (void)reserved;
  (void)pattern;
  (void)flags;
  return NULL;
}

int32_t LoadResourceString(void* module, uint32_t locale, int32_t id, uint16_t* buffer, int32_t capacity) {
  (void)module;
  (void)locale;
  (void)id;
  if (buffer != NULL && capacity > 0) {
    buffer[0] = 0;
  }
  return 0;
}

int32_t CloseResourceModule(void* module) {
  (void)module;
  return 0;
}
