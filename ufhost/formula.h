// The host's formula language, as far as a call of the library needs it:
//   expression := call | string | integer
//   call       := name "(" [ expression { "," expression } ] ")"
//   string     := '"' { character | escape } '"'   escapes: \" \\ \t \n \r \uXXXX
//   integer    := [ "+" | "-" ] digits              (a signed 32-bit value)
// Names are letters, digits and underscores, beginning with a letter.
// Blanks may stand between the tokens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct Expression {
  enum class Kind { Call, Text, Integer };
  Kind kind = Kind::Integer;
  std::string name;                  // Call
  std::vector<Expression> arguments; // Call
  std::u16string text;               // Text, as the 16-bit units the library reads
  int32_t integer = 0;               // Integer
};

// The one-character escapes of a string: the character written after the
// backslash and the unit it stands for.
struct SimpleEscape {
  char written;
  char16_t unit;
};
inline constexpr SimpleEscape kSimpleEscapes[] = {
    {'"', u'"'}, {'\\', u'\\'}, {'t', u'\t'}, {'n', u'\n'}, {'r', u'\r'}};

// A formula that cannot be read; the message names the column (from 1).
class FormulaError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A formula as a message names it, quoted, with each control byte written
// as \xHH so that none reaches the terminal raw.
std::string QuotedFormula(const std::string& formula);

// Parses one whole formula (UTF-8); throws FormulaError.
Expression ParseFormula(const std::string& formula);
