// The scanner on texts of the date-time layout and on texts that end
// early. Every text is stored with digits behind its terminator, so a
// reader that looked past the end would read them.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "datetime/text_scan.h"
#include "guarded_records.h"
#include "stored_text.h"

namespace {

using namespace dts;

using harness::Printable;

using core_test::Stored;

// Fills each output slot before a scan, so a slot the scanner never wrote can be told from one it
// set to zero. No expected value in the table equals it.
constexpr int32_t kUntouched = 0x5A5A5A5A;

struct ScanCase {
  const ScanLayout* layout;
  const char16_t* text;
  int count;
  std::vector<int32_t> values; // the first `count` values
};

const ScanLayout* const kDate = &kDateScanLayout;
const ScanLayout* const kTime = &kTimeScanLayout;

// White space is skipped before a number but not before a separator, so "2004 /02/29" stops at
// count 1. A sign uses up one unit of the field's width: "-4713/01/01" reads -471 in four units,
// then finds 3 where the slash must be and stops at 1. The last field has no separator after it,
// so "2004/02/299" still counts 3, with 29 as the day.
const ScanCase kScanCases[] = {
    {kDate, u"2004/02/29", 3, {2004, 2, 29}},
    {kDate, u"2004/02/29 13:45", 3, {2004, 2, 29}},
    {kDate, u"2004/2/9", 3, {2004, 2, 9}},
    {kDate, u" 2004/ 02/\t29", 3, {2004, 2, 29}},
    {kDate, u"\t\n\v\f\r-12/3", 2, {-12, 3}},
    {kDate, u"2004/02/", 2, {2004, 2}},
    {kDate, u"2004/02", 2, {2004, 2}},
    {kDate, u"2004/", 1, {2004}},
    {kDate, u"2004", 1, {2004}},
    {kDate, u"2004 /02/29", 1, {2004}},
    {kDate, u"2004:02:29", 1, {2004}},
    {kDate, u"20041/02/29", 1, {2004}},
    {kDate, u"0000000/1/1", 1, {0}},
    {kDate, u"-4713/01/01", 1, {-471}},
    {kDate, u"+200/1/1", 3, {200, 1, 1}},
    {kDate, u"-0/-0/-0", 3, {0, 0, 0}},
    {kDate, u"2004/-/29", 1, {2004}},
    {kDate, u"2004/- 2/29", 1, {2004}},
    {kDate, u"2004/02/299", 3, {2004, 2, 29}},
    {kDate, u"2004/0x/29", 2, {2004, 0}},
    {kDate, u"+-1/1/1", 0, {}},
    {kDate, u"+", 0, {}},
    {kDate, u"-", 0, {}},
    {kDate, u"abc", 0, {}},
    {kDate, u"", 0, {}},
    {kDate, u"   ", 0, {}},
    {kDate, u"\u00A02004/02/29", 0, {}},
    {kDate,
     u"\u3000"
     u"2004/02/29",
     0,
     {}},
    {kDate, u"\u0662\u0660\u0660\u0664/02/29", 0, {}},
    {kDate, u"2004/\u00A002/29", 1, {2004}},
    {kDate, u"2004/\uFF10\uFF12/29", 1, {2004}},
    {kTime, u"13:45:07.25", 4, {13, 45, 7, 25}},
    {kTime, u"13:45:07.5", 4, {13, 45, 7, 5}},
    {kTime, u"13:45:07.123", 4, {13, 45, 7, 12}},
    {kTime, u"13:45:07.", 3, {13, 45, 7}},
    {kTime, u"13:45:07", 3, {13, 45, 7}},
    {kTime, u"13:45", 2, {13, 45}},
    {kTime, u"1", 1, {1}},
    {kTime, u"134:45", 1, {13}},
    {kTime, u"+1:+2:+3.+4", 4, {1, 2, 3, 4}},
    {kTime, u"-1:-2", 2, {-1, -2}},
    {kTime, u"13: 45: 07. 25", 4, {13, 45, 7, 25}},
    {kTime, u"13 :45", 1, {13}},
    {kTime, u"13.45", 1, {13}},
    {kTime, u":45", 0, {}},
    {kTime, u"", 0, {}},
};

TEST(ScanFieldsTest, ReadsConversionsUntilTheFirstFailure) {
  for (const ScanCase& c : kScanCases) {
    SCOPED_TRACE(Printable(c.text));
    const std::u16string text = Stored(c.text);
    // Four slots even for the three-field date layout, so that a write past its last field shows
    // up.
    std::vector<int32_t> values(4, kUntouched);
    ASSERT_EQ(ScanFields(text.c_str(), *c.layout, values.data()), c.count);
    std::vector<int32_t> expected = c.values;
    // Pads the expected values to four slots: for "2004/" they become 2004 and three untouched
    // slots, so one comparison checks both the values read and that failed fields wrote nothing.
    expected.resize(4, kUntouched);
    EXPECT_EQ(values, expected);
  }
}

struct TextFromCase {
  const char16_t* text;
  std::size_t position;
  std::size_t expected; // units from the text's start
};

// Position 17 in a 16-unit text must stop at 16, short of the digits stored behind the terminator.
// SIZE_MAX would wrap if it were simply added to the address.
constexpr TextFromCase kTextFromCases[] = {
    {u"2004/02/29 13:45", 0, 0},   {u"2004/02/29 13:45", 11, 11}, {u"2004/02/29 13:45", 16, 16},
    {u"2004/02/29 13:45", 17, 16}, {u"2004/02/29", 11, 10},       {u"", 11, 0},
    {u"abc", SIZE_MAX, 3},
};

TEST(TextFromTest, PositionsAtOrPastTheEndGiveTheTerminator) {
  for (const TextFromCase& c : kTextFromCases) {
    const std::u16string text = Stored(c.text);
    EXPECT_EQ(TextFrom(text.c_str(), c.position), text.c_str() + c.expected)
        << Printable(c.text) << " from " << c.position;
  }
}

TEST(TextFromTest, LooksAtNoMoreUnitsThanThePosition) {
  // With no terminator in the array, position 3 must be reached after looking at three units; a
  // look at a fourth would be outside the array.
  const char16_t unterminated[3] = {u'a', u'b', u'c'};
  EXPECT_EQ(TextFrom(unterminated, 3), unterminated + 3);
}

struct CopyCase {
  const char16_t* text;
  std::size_t capacity;
  // Null differs from the empty text: capacity 0 leaves even the first unit alone, while capacity
  // 1 writes a terminator there.
  const char16_t* expected; // null: nothing written at all
};

constexpr CopyCase kCopyCases[] = {
    {u"abc", 0, nullptr}, {u"abc", 1, u""},     {u"abc", 3, u"ab"},
    {u"abc", 4, u"abc"},  {u"abc", 10, u"abc"}, {u"", 5, u""},
};

TEST(CopyBoundedTextTest, CopiesAtMostCapacityLessOneAndTerminates) {
  constexpr char16_t kCanary = 0xCCCC;
  for (const CopyCase& c : kCopyCases) {
    SCOPED_TRACE(testing::Message() << Printable(c.text) << " into " << c.capacity);
    const std::u16string text = Stored(c.text);
    std::vector<char16_t> out(16, kCanary);
    CopyBoundedText(out.data(), text.c_str(), c.capacity);
    std::vector<char16_t> expected(16, kCanary);
    if (c.expected != nullptr) {
      // The terminator is added as a unit of the string, since copying from begin to end would
      // otherwise leave it out.
      const std::u16string copy = std::u16string(c.expected) + u'\0';
      std::copy(copy.begin(), copy.end(), expected.begin());
    }
    // Compares all 16 units, so "abc" with capacity 10 must leave units 4 to 15 as they were: the
    // rest of the capacity is not padded.
    EXPECT_EQ(out, expected);
  }
}

} // namespace
