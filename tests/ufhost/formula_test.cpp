// The formula language: what a line reads as, and the column and reason a
// bad line is refused with.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "formula.h"

namespace {

// The tree in a compact form: texts with every unit outside printable ASCII
// as \uXXXX, so that escapes and UTF-8 are checked unit by unit.
std::string Show(const Expression& expression) {
  // Integers and texts return from inside the switch; a call only breaks out of it and is built
  // below.
  switch (expression.kind) {
  case Expression::Kind::Integer:
    return std::to_string(expression.integer);
  case Expression::Kind::Text: {
    std::string shown = "\"";
    for (char16_t unit : expression.text) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(unit));
      shown += unit >= 0x20 && unit < 0x7F ? std::string(1, static_cast<char>(unit)) : escaped;
    }
    return shown + "\"";
  }
  case Expression::Kind::Call:
    break;
  }
  std::string shown = expression.name + "(";
  for (std::size_t i = 0; i < expression.arguments.size(); ++i) {
    // Arguments are rendered recursively and joined by a bare comma, so F(1, "x") shows as
    // F(1,"x") whatever the spacing in the source; an empty list leaves F().
    shown += (i == 0 ? "" : ",") + Show(expression.arguments[i]);
  }
  return shown + ")";
}

// The error message, or "" when the formula parses.
std::string ErrorOf(const std::string& formula) {
  // Only FormulaError is turned into text; an exception of another type reaches GoogleTest and
  // fails the running test.
  try {
    ParseFormula(formula);
    return "";
  } catch (const FormulaError& error) {
    return error.what();
  }
}

// The depth counts the calls, not the integer inside them: a depth of 2 gives F(F(1)). The tests
// take 64 as the deepest formula accepted and 65 as refused.
std::string NestedCalls(std::size_t depth) {
  std::string formula;
  for (std::size_t i = 0; i < depth; ++i) {
    formula += "F(";
  }
  return formula + "1" + std::string(depth, ')');
}

TEST(FormulaParser, ReadsGoodFormulas) {
  const struct {
    const char* formula;
    const char* tree;
  } kCases[] = {
      {R"(DTSToDateW("2004/02/29"))", R"(DTSToDateW("2004/02/29"))"},
      {" DateTimeToSeconds ( DateTime ( 2453064 ,\t49507 ) ) ", "DateTimeToSeconds(DateTime(2453064,49507))"},
      {"DTSToDateW()", "DTSToDateW()"},
      {"f_2(-2147483648, +7, 2147483647, 0)", "f_2(-2147483648,7,2147483647,0)"},
      {R"(F("", "a\"b\\c\td\n\r"))", R"(F("","a"b\c\u0009d\u000A\u000D"))"},
      {R"(F("\u00e4\uD83D\uDE00\u0000x"))", R"(F("\u00E4\uD83D\uDE00\u0000x"))"},
      {"F(\"\xC3\xA4\xF0\x9F\x98\x80\")", R"(F("\u00E4\uD83D\uDE00"))"}, // UTF-8 as UTF-16
      {R"("just a string")", R"("just a string")"},
      {"-1", "-1"},
      {"F(G(), H(1, \"x\"))", R"(F(G(),H(1,"x")))"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.formula);
    EXPECT_EQ(ErrorOf(c.formula), "");
    // Parsing again outside ErrorOf would throw on a refused formula and end the test, so a failed
    // case is skipped and the later ones still run.
    if (ErrorOf(c.formula).empty()) {
      EXPECT_EQ(Show(ParseFormula(c.formula)), c.tree);
    }
  }
  EXPECT_EQ(ErrorOf(NestedCalls(64)), "");
}

TEST(FormulaParser, RefusesBadFormulasWithColumnAndReason) {
  const struct {
    std::string formula;
    const char* error;
  } kCases[] = {
      {"", "column 1: expected a function call, a string or an integer"},
      {"   ", "column 4: expected a function call"},
      {"DTSToDateW(", "column 12: expected a function call"},
      {R"(DTSToDateW("x")", "column 15: expected ',' or ')'"},
      {"F(1,)", "column 5: unexpected ')'"},
      {"F(1 2)", "column 5: expected ',' or ')'"},
      {"F 1", "column 3: expected '(' after F"},
      {"F", "column 2: expected '(' after F"},
      {R"(F("abc)", "column 7: unterminated string"},
      {R"(F("a\x"))", "column 6: unknown escape"},
      {R"(F("\u12"))", "column 8: \\u needs four hexadecimal digits"},
      {R"(F("\)", "column 5: unknown escape"},
      {"F(2147483648)", "integer out of the 32-bit range"},
      {"F(-2147483649)", "integer out of the 32-bit range"},
      {"F(99999999999999999999999)", "integer out of the 32-bit range"},
      {"F(1.5)", "column 4: an integer may hold digits only"},
      {"F(12abc)", "an integer may hold digits only"},
      {"F(-)", "column 4: expected digits after the sign"},
      {"F(1) G(2)", "column 6: unexpected 'G' after the formula"},
      {"F(1))", "column 5: unexpected ')' after the formula"},
      {"F(@)", "column 3: unexpected '@'"},
      {"_F(1)", "column 1: unexpected '_'"},
      {"F(\"\xFF\")", "not valid UTF-8"},
      {"F(\"\xED\xA0\x80\")", "not valid UTF-8"}, // an encoded surrogate
      {"F(\"\xC0\xAF\")", "not valid UTF-8"},     // overlong
      {"F(\xC3\xA4)", "column 3: unexpected byte 0xC3"},
      // Control bytes and DEL are named by value, never shown raw.
      {"F(\x01)", "column 3: unexpected byte 0x01;"},
      {"F(\x1F)", "column 3: unexpected byte 0x1F;"},
      {"F(!)", "column 3: unexpected '!';"},
      {"F(~)", "column 3: unexpected '~';"},
      {"F(\x7F)", "column 3: unexpected byte 0x7F;"},
      {"F(1)\x1B", "column 5: unexpected byte 0x1B after the formula"},
      {NestedCalls(65), "nested deeper than 64"},
      {NestedCalls(100000), "nested deeper than 64"},
  };
  for (const auto& c : kCases) {
    // The deepest case is 300001 characters long, so the trace shows only its start.
    SCOPED_TRACE(c.formula.substr(0, 40));
    // The expected text may be any part of the message, so a case can leave out the column or the
    // ending. A formula accepted by mistake gives an empty message, which contains none of them,
    // and fails too.
    EXPECT_NE(ErrorOf(c.formula).find(c.error), std::string::npos) << ErrorOf(c.formula);
  }
}

// Every cut short of the whole formula is refused with a reason, and none
// makes the parser read past the end.
TEST(FormulaParser, RefusesEveryTruncation) {
  const std::string formula = R"x(DateTimeToSeconds(DateTime(-4713, 1, DTSToDateW("a\"\u00e4\\"))))x";
  // If the whole formula were refused, the refusals below would prove nothing about the cuts.
  ASSERT_EQ(ErrorOf(formula), "");
  // The lengths run from the empty formula to the whole one less its last parenthesis, so cuts
  // also fall after the minus sign and inside escapes.
  for (std::size_t length = 0; length < formula.size(); ++length) {
    EXPECT_NE(ErrorOf(formula.substr(0, length)), "") << formula.substr(0, length);
  }
}

} // namespace
