// The locale library's three operations for the WebAssembly build, which
// has no resource modules to open: every locale gets the library's English
// description lines, compiled in from their line file.
#include <cstddef>
#include <string_view>

#include "locale_library.h"

namespace {

struct Line {
  int32_t id;
  std::u16string_view text;
};

constexpr Line kLines[] = {
#define DTSTRING_LINE(id, text) {id, u"" text},
#include "resources/lines_1033.inc"
#undef DTSTRING_LINE
};

std::u16string_view FindLine(int32_t id) {
  for (const Line& line : kLines) {
    if (line.id == id) {
      return line.text;
    }
  }
  return {};
}

// The one handle there is: opening always succeeds for a named owner.
int kOpenModule = 0;

} // namespace

extern "C" {

void* OpenResourceModule(void* owner, int32_t reserved, const char16_t* pattern, int32_t flags) {
  (void)reserved;
  (void)flags;
  return owner != nullptr && pattern != nullptr ? &kOpenModule : nullptr;
}

// Copies line `id` (the empty text for an unknown id), cut to
// capacity - 1 units, and terminates it.
int32_t LoadResourceString(void* module, uint32_t locale, int32_t id, char16_t* buffer, int32_t capacity) {
  (void)locale;
  if (buffer == nullptr || capacity <= 0) {
    return 0;
  }
  const std::u16string_view line = module == &kOpenModule ? FindLine(id) : std::u16string_view();
  const std::size_t units = line.size() < static_cast<std::size_t>(capacity - 1)
                                ? line.size()
                                : static_cast<std::size_t>(capacity - 1);
  line.copy(buffer, units);
  buffer[units] = 0;
  return static_cast<int32_t>(units);
}

int32_t CloseResourceModule(void* module) {
  (void)module;
  return 0;
}
}
