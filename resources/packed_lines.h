// The string table of the library and of its resource modules outside
// Windows: a named ELF section of 16-bit units holding, for each line, its
// string id, its length in units and the units themselves; an id of 0 ends
// the table. It is read from the file as plain data, never loaded as code.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#define DTSTRING_STRINGS_SECTION "dtstring.strings"

namespace packed_lines {

struct Line {
  char16_t id;
  std::u16string_view text;
};

template <std::size_t N> constexpr std::size_t PackedUnits(const Line (&lines)[N]) {
  std::size_t units = 1; // the closing id 0
  for (const Line& line : lines) {
    units += 2 + line.text.size();
  }
  return units;
}

template <std::size_t N> constexpr bool FitsTheFormat(const Line (&lines)[N]) {
  for (const Line& line : lines) {
    if (line.id == 0 || line.text.size() > 0xFFFF) {
      return false;
    }
  }
  return true;
}

template <std::size_t Units, std::size_t N>
constexpr std::array<char16_t, Units> Pack(const Line (&lines)[N]) {
  std::array<char16_t, Units> packed{};
  std::size_t at = 0;
  for (const Line& line : lines) {
    packed[at++] = line.id;
    packed[at++] = static_cast<char16_t>(line.text.size());
    for (char16_t unit : line.text) {
      packed[at++] = unit;
    }
  }
  packed[at] = 0;
  return packed;
}

// Finds line `id` among `count` units of a packed table. False when the
// table has no such line, or ends or breaks off before it is found.
inline bool Find(const char16_t* units, std::size_t count, char16_t id, std::u16string_view& line) {
  std::size_t at = 0;
  while (at + 2 <= count && units[at] != 0) {
    const std::size_t length = units[at + 1];
    if (length > count - at - 2) {
      return false;
    }
    if (units[at] == id) {
      line = std::u16string_view(units + at + 2, length);
      return true;
    }
    at += 2 + length;
  }
  return false;
}

} // namespace packed_lines
