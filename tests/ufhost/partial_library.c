/* A library with the host's entry points that ENTRY_POINTS lists, as
   ENTRY_POINT(name) ENTRY_POINT(name) ...: a host must refuse one that
   lacks any of the ten. None of them is ever called. */
#if defined(_WIN32)
#define ENTRY_POINT(name)                                                                                    \
  __declspec(dllexport) int name(void) { return 0; }
#else
#define ENTRY_POINT(name)                                                                                    \
  __attribute__((visibility("default"))) int name(void) { return 0; }
#endif

ENTRY_POINTS
