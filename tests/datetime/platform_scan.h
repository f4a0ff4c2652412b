// The platform C runtime's own formatted wide input and wide
// string-to-integer conversion, as an oracle for the library's scanner:
// glibc natively, the Windows C runtime (msvcrt.dll) in the Windows build,
// wasi-libc in the WebAssembly build.
#pragma once

#include <cstdint>

namespace platform_scan {

enum class Format { Date, Time }; // "%4d/%2d/%2d", "%2d:%2d:%2d.%2d"

// What the runtime's swscanf returns for `text` (its end-of-input value
// as it stands) and the values it stored; values not stored are left.
int Scan(Format format, const char16_t* text, int32_t values[4]);

// The runtime's conversion of `text` as a decimal integer.
int32_t ToInt(const char16_t* text);

// Whether the runtime's own classification (iswspace, iswdigit) takes
// `unit` for white space or a decimal digit.
bool ClassifiesAsSpaceOrDigit(char16_t unit);

// Which runtime answers, for the test's report.
const char* RuntimeName();

} // namespace platform_scan
