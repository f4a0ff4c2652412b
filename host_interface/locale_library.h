// The three operations of the maker's locale library that the library
// calls. The Windows build imports them by ordinal from brennic-1-0.dll
// (50, 53, 51); the Linux build links libbrennic-1-0.so; the unit tests
// link a recording double instead.
#pragma once

#if defined(_WIN32)
#define BRENNIC_API
#else
#define BRENNIC_API __attribute__((visibility("default")))
#endif

#include <cstdint>

extern "C" {
// Opens the localized resource modules named by `pattern` ("%L" stands for
// the locale) for the module `owner`, the library's own. The library passes
// 0 and 1 for `reserved` and `flags`. Null when nothing could be opened.
BRENNIC_API void* OpenResourceModule(void* owner, int32_t reserved, const char16_t* pattern, int32_t flags);
// Loads string `id` for `locale` into `buffer` (capacity in 16-bit units,
// terminator included); always leaves a terminated text. The locale is a
// 16-bit value passed zero-extended, so a full register never carries
// stray high bits.
BRENNIC_API int32_t LoadResourceString(void* module, uint32_t locale, int32_t id, char16_t* buffer,
                                       int32_t capacity);
BRENNIC_API int32_t CloseResourceModule(void* module);
}
