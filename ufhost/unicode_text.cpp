#include "unicode_text.h"

#include <utf8.h>

std::string ToUtf8(const std::u16string& text) {
  // utfcpp refuses unpaired surrogates; the host shows each one as U+FFFD.
  std::u16string paired = text;
  for (std::size_t i = 0; i < paired.size(); ++i) {
    if (IsHighSurrogate(paired[i]) && i + 1 < paired.size() && IsLowSurrogate(paired[i + 1])) {
      ++i;
    } else if (IsHighSurrogate(paired[i]) || IsLowSurrogate(paired[i])) {
      paired[i] = u'\uFFFD';
    }
  }
  return utf8::utf16to8(paired);
}

std::optional<std::u16string> ToUtf16(const std::string& text) {
  // utfcpp's validation refuses overlong forms, encoded surrogates and
  // values beyond U+10FFFF.
  if (!utf8::is_valid(text)) {
    return std::nullopt;
  }
  return utf8::utf8to16(text);
}

std::u16string ReadWideText(const char16_t* text, std::size_t limit) {
  std::u16string out;
  if (text == nullptr) {
    return out;
  }
  for (std::size_t i = 0; i < limit && text[i] != 0; ++i) {
    out += text[i];
  }
  return out;
}
