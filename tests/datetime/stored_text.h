// Texts stored with digits behind their terminator, so that a reader that
// looked past the end would read them as part of a field.
#pragma once

#include <string>
#include <string_view>

namespace core_test {

// The text, its terminator, then digits.
inline std::u16string Stored(std::u16string_view text) {
  std::u16string stored(text);
  stored += u'\0';
  stored += u"9876543210987654321098765432109876543210";
  return stored;
}

} // namespace core_test
