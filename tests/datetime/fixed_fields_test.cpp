// FieldToInt on fields of every kind: digits, white space, signs, other
// units, fields that run into the terminator or start past it, and starts
// and lengths outside the scratch area. Every text is stored with digits
// behind its terminator, so a reader that looked past the end would read
// them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "datetime/fixed_fields.h"
#include "guarded_records.h"
#include "stored_text.h"

namespace {

using namespace dts;
using core_test::Stored;
using harness::Printable;

struct FieldCase {
  const char16_t* text;
  int32_t start;
  int32_t length;
  int32_t value;
};

// 32 units whose last two are "42".
constexpr const char16_t* kFull = u"00000000000000000000000000000042";

constexpr FieldCase kFieldCases[] = {
    {u"07", 0, 2, 7},
    {u"7/", 0, 2, 7},
    {u" 7", 0, 2, 7},
    {u"-1", 0, 2, -1},
    {u"+5", 0, 2, 5},
    {u":4", 0, 2, 0},
    {u"ab", 0, 2, 0},
    {u"0009", 0, 4, 9},
    {u"", 0, 2, 0},
    {u"12345", 0, 2, 12},
    {u"12345", 3, 5, 45},
    {u"2004/02/29 13:45:07", 0, 4, 2004},
    {u"2004/02/29 13:45:07", 5, 2, 2},
    {u"2004/02/29 13:45:07", 11, 2, 13},
    {u"2004/02/29 13:45:07", 17, 2, 7},
    {u"2004/02/29 13:45:07", 17, 5, 7},
    {u"2004/02/29 13:45:07", 19, 2, 0},
    {u"2004/02", 8, 2, 0},
    {u"2004/02/2", 8, 2, 2},
    {u" -7", 0, 3, -7},
    {u"- 7", 0, 3, 0},
    {u"--1", 0, 3, 0},
    {u"+", 0, 1, 0},
    {u"\t\n\v\f\r7", 0, 6, 7},
    {u"      7", 0, 6, 0},
    {u"\u00A07", 0, 2, 0},
    {u"\uFF17", 0, 1, 0},
    {kFull, 30, 2, 42},
    {kFull, 31, 1, 2},
    {kFull, 0, 32, 42},
    {kFull, 31, 2, 0},
    {kFull, 0, 33, 0},
    {kFull, 32, 0, 0},
    {kFull, 30, 0, 0},
    {kFull, -1, 2, 0},
    {kFull, 30, -1, 0},
    {kFull, INT32_MIN, 2, 0},
    {kFull, INT32_MAX, 1, 0},
    {kFull, 1, INT32_MAX, 0},
    {kFull, INT32_MAX, INT32_MAX, 0},
};

TEST(FieldToIntTest, ConvertsTheFieldAlone) {
  for (const FieldCase& c : kFieldCases) {
    const std::u16string text = Stored(c.text);
    EXPECT_EQ(FieldToInt(text.c_str(), c.start, c.length), c.value)
        << Printable(c.text) << " at " << c.start << ", length " << c.length;
  }
}

} // namespace
