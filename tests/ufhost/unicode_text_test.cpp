// The host's conversions between UTF-8 and the library's 16-bit texts: well
// formed texts in both directions, each refused UTF-8 form, and unpaired
// surrogates shown as U+FFFD.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "unicode_text.h"

namespace {

TEST(UnicodeText, ConvertsWellFormedTextsBothWays) {
  const struct {
    std::string utf8;
    std::u16string utf16;
  } kCases[] = {
      {"", u""},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"\x7F", u"\u007F"},
      {"\xC2\x80", u"\u0080"},
      {"\xC3\xA4", u"\u00E4"},
      {"\xDF\xBF", u"\u07FF"},
      {"\xE0\xA0\x80", u"\u0800"},
      {"\xED\x9F\xBF", u"\uD7FF"},
      {"\xEE\x80\x80", u"\uE000"},
      {"\xEF\xBF\xBF", u"\uFFFF"},
      {"\xF0\x90\x80\x80", u"\U00010000"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"2004/02/29 \xC3\xA4\xF0\x9F\x98\x80.", u"2004/02/29 \u00E4\U0001F600."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(ToUtf16(c.utf8), std::optional<std::u16string>(c.utf16));
    EXPECT_EQ(ToUtf8(c.utf16), c.utf8);
  }
}

TEST(UnicodeText, RefusesIllFormedUtf8) {
  const char* const kCases[] = {
      "\x80",             // a continuation byte alone
      "a\xBF",            // after ASCII
      "\xC3",             // cut short
      "\xE2\x82",         // cut short
      "\xF0\x9F\x98",     // cut short
      "\xC3\x41",         // a lead byte before ASCII
      "\xC0\xAF",         // overlong
      "\xC1\xBF",         // overlong
      "\xE0\x9F\xBF",     // overlong
      "\xF0\x8F\xBF\xBF", // overlong
      "\xED\xA0\x80",     // an encoded high surrogate
      "\xED\xBF\xBF",     // an encoded low surrogate
      "\xF4\x90\x80\x80", // beyond U+10FFFF
      "\xF8\x88\x80\x80\x80",
      "\xFE",
      "\xFF",
  };
  for (const char* utf8 : kCases) {
    SCOPED_TRACE(utf8);
    EXPECT_EQ(ToUtf16(utf8), std::nullopt);
    EXPECT_EQ(ToUtf16(std::string("2004/02/29 ") + utf8), std::nullopt);
  }
}

TEST(UnicodeText, ShowsUnpairedSurrogatesAsReplacementCharacters) {
  const struct {
    std::u16string utf16;
    std::string utf8;
  } kCases[] = {
      {u"\xD83D", "\xEF\xBF\xBD"},
      {u"\xDE00", "\xEF\xBF\xBD"},
      {u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
      {u"\xD83D\xDE00\xDE00", "\xF0\x9F\x98\x80\xEF\xBF\xBD"},
      {u"a\xD83D-", "a\xEF\xBF\xBD-"},
      {u"\xFFFD", "\xEF\xBF\xBD"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(ToUtf8(c.utf16), c.utf8);
  }
}

} // namespace
