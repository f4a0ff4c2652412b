// Conversions between the library's 16-bit texts and the host's UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

inline bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(const std::u16string& text);

// UTF-8 to UTF-16; nothing when the bytes are not well-formed UTF-8.
std::optional<std::u16string> ToUtf16(const std::string& text);

// A library-owned text read up to its terminator, at most `limit` units, so
// that an unterminated text cannot run the host off into foreign memory.
std::u16string ReadWideText(const char16_t* text, std::size_t limit);
