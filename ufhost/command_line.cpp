#include "command_line.h"

#include <cstddef>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The program name runs to the next blank, or within quotes to the closing
// quote; backslashes in it are plain characters.
std::size_t AfterProgramName(const std::string& line) {
  std::size_t at = 0;
  bool quoted = false;
  for (; at < line.size() && (quoted || !IsBlank(line[at])); ++at) {
    if (line[at] == '"') {
      quoted = !quoted;
    }
  }
  return at;
}

} // namespace

std::vector<std::string> SplitCommandLine(const std::string& line) {
  std::vector<std::string> arguments;
  std::size_t at = AfterProgramName(line);
  while (true) {
    while (at < line.size() && IsBlank(line[at])) {
      ++at;
    }
    if (at == line.size()) {
      return arguments;
    }
    std::string argument;
    bool quoted = false;
    for (; at < line.size() && (quoted || !IsBlank(line[at])); ++at) {
      std::size_t backslashes = 0;
      while (at < line.size() && line[at] == '\\') {
        ++backslashes;
        ++at;
      }
      if (at < line.size() && line[at] == '"') {
        // 2n backslashes and a quote: n backslashes, and the quote opens
        // or closes a quoted part; 2n + 1: n backslashes and a quote.
        argument.append(backslashes / 2, '\\');
        if (backslashes % 2 == 1) {
          argument += '"';
        } else if (quoted && at + 1 < line.size() && line[at + 1] == '"') {
          argument += '"';
          ++at;
        } else {
          quoted = !quoted;
        }
      } else {
        argument.append(backslashes, '\\');
        if (at == line.size() || (!quoted && IsBlank(line[at]))) {
          break;
        }
        argument += line[at];
      }
    }
    arguments.push_back(argument);
  }
}
