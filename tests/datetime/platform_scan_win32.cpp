// The Windows C runtime's own swscanf and _wtoi, resolved from msvcrt.dll
// by name: the C++ headers may route swscanf to the toolchain's own
// implementation, which is not the platform's.
#include <windows.h>

#include <cstdlib>

#include "platform_scan.h"

// Wide reinterprets char16_t text as wchar_t without converting it, which only works while both
// are 16 bits wide.
static_assert(sizeof(wchar_t) == 2, "Windows wide text is 16-bit");

namespace platform_scan {

namespace {

using SwscanfRoutine = int(__cdecl*)(const wchar_t*, const wchar_t*, ...);
using WtoiRoutine = int(__cdecl*)(const wchar_t*);
using ClassRoutine = int(__cdecl*)(wint_t);

struct Runtime {
  SwscanfRoutine swscanf;
  WtoiRoutine wtoi;
  ClassRoutine iswspace;
  ClassRoutine iswdigit;
};

template <typename Routine> Routine Resolve(HMODULE module, const char* name) {
  const FARPROC address = GetProcAddress(module, name);
  // A missing export ends the test run here instead of leaving a null pointer to be called later.
  if (address == nullptr) {
    std::abort();
  }
  // The step through void (*)() keeps GCC's warning about casts between unlike function types
  // quiet.
  return reinterpret_cast<Routine>(reinterpret_cast<void (*)()>(address));
}

const Runtime& Msvcrt() {
  // The static is filled once, on the first call. The module is never freed, so the stored
  // pointers stay valid until the process ends.
  static const Runtime runtime = [] {
    const HMODULE module = LoadLibraryW(L"msvcrt.dll");
    if (module == nullptr) {
      std::abort();
    }
    return Runtime{Resolve<SwscanfRoutine>(module, "swscanf"), Resolve<WtoiRoutine>(module, "_wtoi"),
                   Resolve<ClassRoutine>(module, "iswspace"), Resolve<ClassRoutine>(module, "iswdigit")};
  }();
  return runtime;
}

// The result points into the caller's own text, so it is valid only as long as that text is.
const wchar_t* Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

} // namespace

int Scan(Format format, const char16_t* text, int32_t values[4]) {
  if (format == Format::Date) {
    return Msvcrt().swscanf(Wide(text), L"%4d/%2d/%2d", &values[0], &values[1], &values[2]);
  }
  return Msvcrt().swscanf(Wide(text), L"%2d:%2d:%2d.%2d", &values[0], &values[1], &values[2], &values[3]);
}

int32_t ToInt(const char16_t* text) { return Msvcrt().wtoi(Wide(text)); }

bool ClassifiesAsSpaceOrDigit(char16_t unit) {
  // The runtime's classification functions return some nonzero value for a match, not necessarily
  // 1, hence the comparisons with 0.
  return Msvcrt().iswspace(unit) != 0 || Msvcrt().iswdigit(unit) != 0;
}

const char* RuntimeName() { return "msvcrt.dll swscanf/_wtoi"; }

} // namespace platform_scan
