#include "unicode_text.h"

#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t code) {
  const auto byte = [](char32_t bits) { return static_cast<char>(static_cast<unsigned char>(bits)); };
  if (code < 0x80) {
    out += byte(code);
  } else if (code < 0x800) {
    out += byte(0xC0 | (code >> 6));
    out += byte(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += byte(0xE0 | (code >> 12));
    out += byte(0x80 | ((code >> 6) & 0x3F));
    out += byte(0x80 | (code & 0x3F));
  } else {
    out += byte(0xF0 | (code >> 18));
    out += byte(0x80 | ((code >> 12) & 0x3F));
    out += byte(0x80 | ((code >> 6) & 0x3F));
    out += byte(0x80 | (code & 0x3F));
  }
}

void AppendUtf16(std::u16string& out, char32_t code) {
  if (code < 0x10000) {
    out += static_cast<char16_t>(code);
    return;
  }
  code -= 0x10000;
  out += static_cast<char16_t>(0xD800 + (code >> 10));
  out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
}

// One UTF-8 sequence starting at `at`; advances `at`. Rejects overlong
// forms, surrogates and values beyond U+10FFFF.
std::optional<char32_t> DecodeUtf8(const std::string& text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) {
    return lead;
  }
  struct Form {
    unsigned char mask;
    unsigned char pattern;
    int continuation;
    char32_t minimum;
  };
  static constexpr Form kForms[] = {{0xE0, 0xC0, 1, 0x80}, {0xF0, 0xE0, 2, 0x800}, {0xF8, 0xF0, 3, 0x10000}};
  for (const Form& form : kForms) {
    if ((lead & form.mask) != form.pattern) {
      continue;
    }
    char32_t code = lead & static_cast<unsigned char>(~form.mask);
    for (int i = 0; i < form.continuation; ++i) {
      if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
        return std::nullopt;
      }
      code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3Fu);
    }
    if (code < form.minimum || code > 0x10FFFF || IsHighSurrogate(code) || IsLowSurrogate(code)) {
      return std::nullopt;
    }
    return code;
  }
  return std::nullopt;
}

} // namespace

std::string ToUtf8(const std::u16string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (IsHighSurrogate(code) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      code = 0x10000 + ((code - 0xD800) << 10) + (char32_t{text[++i]} - 0xDC00);
    } else if (IsHighSurrogate(code) || IsLowSurrogate(code)) {
      code = kReplacement;
    }
    AppendUtf8(out, code);
  }
  return out;
}

std::optional<std::u16string> ToUtf16(const std::string& text) {
  std::u16string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::optional<char32_t> code = DecodeUtf8(text, at);
    if (!code) {
      return std::nullopt;
    }
    AppendUtf16(out, *code);
  }
  return out;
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
