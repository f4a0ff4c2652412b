// The Windows command line split as Microsoft's C runtime splits it: blanks
// between arguments, quoted parts, doubled quotes inside them, and
// backslashes that escape only quotes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line.h"

namespace {

// Backslashes count only before a quote: each pair there gives one backslash, and an odd one left
// over makes the quote literal. So three of them and a quote between a and b give one backslash
// and a quote, while the two in the case after it both stay.
TEST(CommandLine, SplitsAsTheCRuntimeDoes) {
  // The program's name is never among the expected arguments, so a line with the name alone
  // expects an empty list. A pair of quotes on its own still counts as an empty argument.
  const struct {
    std::string line;
    std::vector<std::string> arguments;
  } kCases[] = {
      {"ufhost.exe", {}},
      {"ufhost.exe  \t", {}},
      {"ufhost.exe a  b\tc", {"a", "b", "c"}},
      {"\"C:\\Program Files\\ufhost.exe\" --about", {"--about"}},
      {"C:\\tools\\ufhost.exe\\ x", {"x"}},
      {"ufhost.exe \"DTSToDateW(\"\"2004/02/29\"\")\"", {"DTSToDateW(\"2004/02/29\")"}},
      {"ufhost.exe \"DTSToDateW(\\\"2004/02/29\\\")\"", {"DTSToDateW(\"2004/02/29\")"}},
      {"ufhost.exe DTSToDateW(\\\"2004/02/29\\\")", {"DTSToDateW(\"2004/02/29\")"}},
      {"ufhost.exe \"a b\" c", {"a b", "c"}},
      {"ufhost.exe a\"b c\"d", {"ab cd"}},
      {"ufhost.exe a\"\"b", {"ab"}},
      {"ufhost.exe \"\" x", {"", "x"}},
      {"ufhost.exe C:\\Host\\UserFunctions\\ x", {"C:\\Host\\UserFunctions\\", "x"}},
      {"ufhost.exe \"C:\\Host Folder\\\\\" x", {"C:\\Host Folder\\", "x"}},
      {"ufhost.exe a\\\\\\\"b", {"a\\\"b"}},
      {"ufhost.exe a\\\\b\\", {"a\\\\b\\"}},
      {"ufhost.exe \"unterminated quote", {"unterminated quote"}},
      {"ufhost.exe \"Dat\xC3\xA9\" \xE6\x97\xA5", {"Dat\xC3\xA9", "\xE6\x97\xA5"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(SplitCommandLine(c.line), c.arguments);
  }
}

} // namespace
