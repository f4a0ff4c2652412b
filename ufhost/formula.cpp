/*
 * Turns the text of one formula into a tree of Expression nodes by recursive descent. ParseFormula
 * runs a Parser over the text, whose single cursor only moves forward. Value chooses a string, an
 * integer or a call by the first character, and Call returns to Value for each argument, one level
 * deeper. A failed parse throws FormulaError with the column where the cursor stands, so no
 * partial tree comes back. QuotedFormula is separate and makes a formula printable.
 */
#include "formula.h"

#include <limits>
#include <optional>

#include "unicode_text.h"

namespace {

// Deeper nesting than any real formula needs; the limit keeps a hostile
// line from exhausting the stack.
constexpr int kMaxDepth = 64;

// Plain ASCII ranges, independent of the locale; the bytes of a non-ASCII character match none of
// these tests.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsNameChar(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }

// A byte's two hexadecimal digits.
std::string HexByte(unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return {kHex[byte >> 4], kHex[byte & 0xF]};
}

// A character for a message: printable ASCII as itself, anything else by
// its byte value.
std::string Describe(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // A non-ASCII character is named by its first byte alone, since half a UTF-8 sequence would
  // spoil the message: é gives byte 0xC3.
  if (byte >= 0x20 && byte < 0x7F) {
    return std::string("'") + c + "'";
  }
  return "byte 0x" + HexByte(byte);
}

std::optional<unsigned> HexValue(char c) {
  if (IsDigit(c)) {
    return static_cast<unsigned>(c - '0');
  }
  if (c >= 'a' && c <= 'f') {
    return static_cast<unsigned>(c - 'a' + 10);
  }
  if (c >= 'A' && c <= 'F') {
    return static_cast<unsigned>(c - 'A' + 10);
  }
  return std::nullopt;
}

class Parser {
public:
  explicit Parser(const std::string& formula) : text_(formula) {}

  Expression Formula() {
    Expression expression = Value(0);
    // Value stops after one complete expression, so "1 2" fails here at column 3.
    SkipBlanks();
    if (!AtEnd()) {
      Fail("unexpected " + Describe(Peek()) + " after the formula");
    }
    return expression;
  }

private:
  // A reference, so the formula must outlive the parser.
  const std::string& text_;
  std::size_t at_ = 0;

  [[noreturn]] void Fail(const std::string& message) const {
    // Columns count bytes from 1, so a non-ASCII character before the place counts more than once.
    throw FormulaError("column " + std::to_string(at_ + 1) + ": " + message);
  }
  bool AtEnd() const { return at_ >= text_.size(); }
  // The NUL at the end matches no expected character, so callers can compare without a bounds
  // check; where the end itself matters they ask AtEnd.
  char Peek() const { return AtEnd() ? '\0' : text_[at_]; }
  void SkipBlanks() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t')) {
      ++at_;
    }
  }
  void Expect(char c, const char* what) {
    SkipBlanks();
    if (Peek() != c) {
      Fail(std::string("expected ") + what);
    }
    ++at_;
  }

  Expression Value(int depth) {
    SkipBlanks();
    // The outermost value has depth 0 and its arguments 1, so depth 64 still parses and 65 fails,
    // before any further recursion.
    if (depth > kMaxDepth) {
      Fail("calls nested deeper than " + std::to_string(kMaxDepth));
    }
    if (AtEnd()) {
      Fail("expected a function call, a string or an integer");
    }
    const char c = Peek();
    if (c == '"') {
      return Text();
    }
    if (IsDigit(c) || c == '-' || c == '+') {
      return Integer();
    }
    if (IsLetter(c)) {
      return Call(depth);
    }
    Fail("unexpected " + Describe(c) + "; expected a function call, a string or an integer");
  }

  Expression Call(int depth) {
    Expression call;
    call.kind = Expression::Kind::Call;
    while (!AtEnd() && IsNameChar(Peek())) {
      call.name += text_[at_++];
    }
    Expect('(', ("'(' after " + call.name).c_str());
    SkipBlanks();
    // An empty list is accepted only here, right after the parenthesis; after a comma Value
    // demands an argument, so "F(1,)" is refused.
    if (Peek() == ')') {
      ++at_;
      return call;
    }
    for (;;) {
      call.arguments.push_back(Value(depth + 1));
      SkipBlanks();
      if (Peek() == ')') {
        ++at_;
        return call;
      }
      Expect(',', "',' or ')'");
    }
  }

  Expression Integer() {
    Expression integer;
    const bool negative = Peek() == '-';
    if (Peek() == '-' || Peek() == '+') {
      ++at_;
    }
    if (!IsDigit(Peek())) {
      Fail("expected digits after the sign");
    }
    int64_t magnitude = 0;
    while (IsDigit(Peek())) {
      magnitude = magnitude * 10 + (text_[at_++] - '0');
      // Checked after each digit, so the 64-bit magnitude cannot overflow however many digits
      // follow. 2147483648 passes here because it is valid after a minus sign; the check on the
      // signed value refuses it otherwise.
      if (magnitude > int64_t{std::numeric_limits<int32_t>::max()} + 1) {
        Fail("integer out of the 32-bit range");
      }
    }
    if (Peek() == '.' || IsLetter(Peek())) {
      Fail("an integer may hold digits only");
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<int32_t>::max()) {
      Fail("integer out of the 32-bit range");
    }
    integer.integer = static_cast<int32_t>(value);
    return integer;
  }

  Expression Text() {
    Expression text;
    text.kind = Expression::Kind::Text;
    ++at_;             // the opening quote
    std::string plain; // UTF-8 not yet converted
    // Converts a whole run at once, as the single bytes of a multi-byte character would each be
    // refused.
    const auto flush = [&] {
      const std::optional<std::u16string> units = ToUtf16(plain);
      if (!units) {
        Fail("the string is not valid UTF-8");
      }
      text.text += *units;
      plain.clear();
    };
    for (;;) {
      if (AtEnd()) {
        Fail("unterminated string");
      }
      const char c = text_[at_++];
      if (c == '"') {
        flush();
        return text;
      }
      if (c != '\\') {
        plain += c;
        continue;
      }
      // The text before the escape must be appended first to keep the order. The escaped unit
      // bypasses the UTF-8 conversion, so even an unpaired surrogate can be written.
      flush();
      text.text += Escape();
    }
  }

  // The character after a backslash.
  char16_t Escape() {
    const char c = Peek();
    for (const SimpleEscape& simple : kSimpleEscapes) {
      if (c == simple.written) {
        ++at_;
        return simple.unit;
      }
    }
    if (c != 'u') {
      Fail("unknown escape; use \\\" \\\\ \\t \\n \\r or \\uXXXX");
    }
    ++at_;
    unsigned unit = 0;
    for (int i = 0; i < 4; ++i) {
      const std::optional<unsigned> digit = HexValue(Peek());
      if (!digit) {
        Fail("\\u needs four hexadecimal digits");
      }
      // For 00E4 the unit goes 0, 0, 14, 228. Four digits reach at most 0xFFFF, so the cast below
      // loses nothing; a character beyond that takes two escapes.
      unit = unit * 16 + *digit;
      ++at_;
    }
    return static_cast<char16_t>(unit);
  }
};

} // namespace

std::string QuotedFormula(const std::string& formula) {
  std::string quoted = "'";
  for (const char c : formula) {
    const auto byte = static_cast<unsigned char>(c);
    // A tab becomes \x09, while bytes from 0x80 up pass unchanged, which keeps UTF-8 characters
    // whole.
    quoted += byte < 0x20 || byte == 0x7F ? "\\x" + HexByte(byte) : std::string(1, c);
  }
  return quoted + "'";
}

Expression ParseFormula(const std::string& formula) { return Parser(formula).Formula(); }
