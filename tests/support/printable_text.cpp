/*
 * Builds the readable form one UTF-16 unit at a time, so a surrogate pair comes out as two
 * escapes.
 */
#include "printable_text.h"

#include <cstdio>

namespace harness {

std::string Printable(std::u16string_view text) {
  std::string printable;
  for (const char16_t unit : text) {
    if (unit >= 0x20 && unit < 0x7F) {
      printable += static_cast<char>(unit);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(unit));
      printable += escape;
    }
  }
  return printable;
}

} // namespace harness
