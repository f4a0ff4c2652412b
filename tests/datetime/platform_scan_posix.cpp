// glibc's (and, in the WebAssembly build, wasi-libc's) wide-character
// input works on 32-bit wchar_t: each 16-bit unit is widened as it stands.
#include <clocale>
#include <cwchar>
#include <cwctype>
#include <string>

#include "platform_scan.h"

namespace platform_scan {

namespace {

#if defined(__wasi__)
// wasi-libc reads wide input through its multibyte form, which the "C"
// locale holds to ASCII, so that any other unit ends the scan; UTF-8 lets
// every unit through.
struct Utf8Conversion {
  Utf8Conversion() { std::setlocale(LC_CTYPE, "C.UTF-8"); }
} const kUtf8Conversion;
constexpr char kRuntimeName[] = "wasi-libc swscanf/wcstol";
#else
constexpr char kRuntimeName[] = "glibc swscanf/wcstol";
#endif

std::wstring Widen(const char16_t* text) {
  std::wstring wide;
  for (; *text != 0; ++text) {
    wide += static_cast<wchar_t>(*text);
  }
  return wide;
}
} // namespace

int Scan(Format format, const char16_t* text, int32_t values[4]) {
  const std::wstring wide = Widen(text);
  if (format == Format::Date) {
    return std::swscanf(wide.c_str(), L"%4d/%2d/%2d", &values[0], &values[1], &values[2]);
  }
  return std::swscanf(wide.c_str(), L"%2d:%2d:%2d.%2d", &values[0], &values[1], &values[2], &values[3]);
}

int32_t ToInt(const char16_t* text) {
  return static_cast<int32_t>(std::wcstol(Widen(text).c_str(), nullptr, 10));
}

bool ClassifiesAsSpaceOrDigit(char16_t unit) {
  return std::iswspace(static_cast<wint_t>(unit)) != 0 || std::iswdigit(static_cast<wint_t>(unit)) != 0;
}

const char* RuntimeName() { return kRuntimeName; }

} // namespace platform_scan
