// The layout readers against their plain forms, on texts read where a read
// past their edges faults: ending at the last unit before a guard page,
// starting at each of 32 units after the page in front of it, and in heap
// blocks of exactly their length (for AddressSanitizer) at every alignment.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "datetime/layout_readers.h"
#include "datetime/text_blocks.h"
#include "guarded_records.h"
#include "text_placements.h"

namespace {

using harness::Printable;

using LayoutReader = bool (*)(const char16_t*, dts::FixedFieldValues&);

constexpr dts::FixedFieldValues kUntouched = {-7, -7, -7, -7, -7, -7};

struct LayoutResult {
  bool taken;
  dts::FixedFieldValues fields;
  bool operator==(const LayoutResult& other) const { return taken == other.taken && fields == other.fields; }
};

LayoutResult Read(LayoutReader read, const char16_t* text) {
  LayoutResult result{false, kUntouched};
  result.taken = read(text, result.fields);
  return result;
}

std::string Describe(const LayoutResult& result) {
  std::string description = result.taken ? "taken:" : "not taken:";
  for (const int32_t value : result.fields) {
    description += " " + std::to_string(value);
  }
  return description;
}

// The date part's and the time part's readers, as a result of the same
// kind: their values first, the fields past them untouched.
template <std::size_t kCount>
LayoutResult Read(bool (*read)(const char16_t*, std::array<int32_t, kCount>&), const char16_t* text) {
  std::array<int32_t, kCount> part;
  std::copy_n(kUntouched.begin(), part.size(), part.begin());
  LayoutResult result{read(text, part), kUntouched};
  std::copy(part.begin(), part.end(), result.fields.begin());
  return result;
}

// Whether the layout's `units` from `placed` lie in the page of its first
// byte.
bool LoadsStayInPage(const char16_t* placed, std::size_t units) {
  return reinterpret_cast<std::uintptr_t>(placed) % dts::kPageBytes <=
         dts::kPageBytes - units * sizeof(char16_t);
}

// A reader gives what its plain form gives where the layout's `units` from
// `placed` lie in the page of its first byte, and does not take the text
// where they would leave it.
template <typename Reader>
void ExpectLikePlainInPage(Reader read, Reader readPlainly, std::size_t units, const char16_t* placed,
                           const std::string& what) {
  const LayoutResult expected =
      LoadsStayInPage(placed, units) ? Read(readPlainly, placed) : LayoutResult{false, kUntouched};
  const LayoutResult result = Read(read, placed);
  ASSERT_TRUE(result == expected) << what << ": " << Describe(result) << ", expected " << Describe(expected);
}

// The readers, wherever the text lies: the layout readers against their
// plain forms, the time part's reader against TextFrom.
void ExpectLikePlain(Placements& placements, std::u16string_view text) {
  placements.ForEach(text, [&](const char16_t* placed, const std::string& where) {
    const std::string what = "\"" + Printable(text) + "\" " + where;
    ASSERT_EQ(dts::TimePartFrom(placed), dts::TextFrom(placed, dts::kTimePartStart))
        << "time part of " << what;
    ExpectLikePlainInPage(dts::ReadWholeLayout, dts::plain::ReadWholeLayout, dts::kLayoutUnits, placed, what);
    ExpectLikePlainInPage(dts::ReadDateAndClock, dts::plain::ReadDateAndClock, dts::kLayoutUnits, placed,
                          "date and clock of " + what);
    ExpectLikePlainInPage(dts::ReadDateLayout, dts::plain::ReadDateLayout, dts::kDateLayoutUnits, placed,
                          "date part of " + what);
    ExpectLikePlainInPage(dts::ReadTimeLayout, dts::plain::ReadTimeLayout, dts::FieldEnd(dts::kHundredths),
                          placed, "time part of " + what);
  });
}

struct LayoutCase {
  const char16_t* text;
  LayoutResult expected;
};

const LayoutCase kLayoutCases[] = {
    {u"2004/02/29 13:45:07", {true, {2004, 2, 29, 13, 45, 7}}},
    {u"2004/02/29 13:45:07.25 and more", {true, {2004, 2, 29, 13, 45, 7}}},
    {u"0000/00/00T00:00:00", {true, {0, 0, 0, 0, 0, 0}}},
    {u"9999/99/99\uFFFF99:99:99", {true, {9999, 99, 99, 99, 99, 99}}},
    {u"1582/10/15/08:09:10", {true, {1582, 10, 15, 8, 9, 10}}},
    {u"2004/02/29 13:45:0", {false, kUntouched}},
    {u"2004/02/29", {false, kUntouched}},
    {u"", {false, kUntouched}},
    {u" 2004/02/29 13:45:07", {false, kUntouched}},
    {u"2004-02-29 13.45.07", {true, {2004, 2, 29, 13, 45, 7}}},
    {u"2004\uFFFF02\u003002T13\u0100"
     u"45 07",
     {true, {2004, 2, 2, 13, 45, 7}}},
    {u"2004/2/29 13:45:07", {false, kUntouched}},
    {u"2004/02/29 1:45:07 ", {false, kUntouched}},
    {u"2004/02/29 +1:45:07", {false, kUntouched}},
    {u"2004/02/29 13:45:\u0660\u0667", {false, kUntouched}},
};

// A reader and its plain form each give every case's result, the case's
// text at the start of a page.
template <typename Reader, std::size_t kCases>
void ExpectCases(const LayoutCase (&cases)[kCases], Reader read, Reader readPlainly) {
  for (const LayoutCase& layoutCase : cases) {
    alignas(dts::kPageBytes) static char16_t atPageStart[64];
    const std::u16string_view text(layoutCase.text);
    ASSERT_LT(text.size(), std::size(atPageStart));
    std::copy(text.begin(), text.end(), atPageStart);
    atPageStart[text.size()] = 0;
    EXPECT_TRUE(Read(read, atPageStart) == layoutCase.expected) << "on \"" << Printable(text) << "\"";
    EXPECT_TRUE(Read(readPlainly, layoutCase.text) == layoutCase.expected)
        << "plain on \"" << Printable(layoutCase.text) << "\"";
  }
}

TEST(ReadWholeLayout, TakesDigitsInEveryFieldWhateverStandsBetween) {
  ExpectCases(kLayoutCases, dts::ReadWholeLayout, dts::plain::ReadWholeLayout);
}

// From the hours on: the date part's units need only be no terminator,
// and the date fields read 0.
TEST(ReadLayoutFrom, ReadsTheClockOfAnyTextThatHoldsTheLayout) {
  const LayoutCase kClockCases[] = {
      {u"2004/02/29 13:45:07", {true, {0, 0, 0, 13, 45, 7}}},
      {u"  -4/+2/x9 23:59:59.99", {true, {0, 0, 0, 23, 59, 59}}},
      {u"2004/02/2", {false, kUntouched}},
      {u"2004/02/29 13:45: 7", {false, kUntouched}},
      {u"2004/02/29 13:45:0", {false, kUntouched}},
  };
  for (const LayoutCase& clockCase : kClockCases) {
    const LayoutResult result = Read(
        [](const char16_t* text, dts::FixedFieldValues& fields) {
          return dts::plain::ReadLayoutFrom(text, dts::kHours, fields);
        },
        clockCase.text);
    EXPECT_TRUE(result == clockCase.expected)
        << "on \"" << Printable(clockCase.text) << "\": " << Describe(result);
  }
}

// The whole layout with a valid clock: the date's values and the seconds
// of the day. Every clock field's first digit up to its last value's
// passes the digit check, so the hours 24 to 29 are told by the seconds.
const LayoutCase kDateAndClockCases[] = {
    {u"2004/02/29 13:45:07.25", {true, {2004, 2, 29, 49507, -7, -7}}},
    {u"0000/00/00T00:00:00", {true, {0, 0, 0, 0, -7, -7}}},
    {u"9999/99/99\uFFFF23:59:59", {true, {9999, 99, 99, 86399, -7, -7}}},
    {u"2004/02/29 19:59:59", {true, {2004, 2, 29, 71999, -7, -7}}},
    {u"2004-02-29 20.09.09", {true, {2004, 2, 29, 72549, -7, -7}}},
    {u"2004/02/29 24:00:00", {false, kUntouched}},
    {u"2004/02/29 29:59:59", {false, kUntouched}},
    {u"2004/02/29 30:00:00", {false, kUntouched}},
    {u"2004/02/29 23:60:00", {false, kUntouched}},
    {u"2004/02/29 23:59:60", {false, kUntouched}},
    {u"2004/02/29 12:60:00", {false, kUntouched}},
    {u"2004/02/29 12:00:95", {false, kUntouched}},
    {u"2004/02/29 99:99:99", {false, kUntouched}},
    {u"2004/02/29 13:45:0", {false, kUntouched}},
    {u"2004/0x/29 13:45:07", {false, kUntouched}},
};

TEST(ReadDateAndClock, TakesTheWholeLayoutWithAValidClock) {
  ExpectCases(kDateAndClockCases, dts::ReadDateAndClock, dts::plain::ReadDateAndClock);
}

// The date part: digits at their places and '/' between them; nothing
// after the day counts.
const LayoutCase kDateCases[] = {
    {u"2004/02/29", {true, {2004, 2, 29, -7, -7, -7}}},
    {u"0000/00/00x", {true, {0, 0, 0, -7, -7, -7}}},
    {u"9999/99/99 13:45:07", {true, {9999, 99, 99, -7, -7, -7}}},
    {u"2004/02/2", {false, kUntouched}},
    {u"2004-02-29", {false, kUntouched}},
    {u"2004/02\u002F2\u0660", {false, kUntouched}},
    {u" 2004/02/29", {false, kUntouched}},
    {u"2004/2/29", {false, kUntouched}},
    {u"+004/02/29", {false, kUntouched}},
    {u"", {false, kUntouched}},
};

TEST(ReadDateLayout, TakesTheZeroPaddedDateAlone) {
  ExpectCases(kDateCases, dts::ReadDateLayout, dts::plain::ReadDateLayout);
}

// The time part: any units but the terminator before it, then digits at
// their places and ':', ':', '.' between them; nothing after the
// hundredths counts.
const LayoutCase kTimeCases[] = {
    {u"2004/02/29 13:45:07.25", {true, {13, 45, 7, 25, -7, -7}}},
    {u"\uFFFF004/+2/x9\u0100"
     "00:00:00.00 and more",
     {true, {0, 0, 0, 0, -7, -7}}},
    {u"9999/99/99 99:99:99.999", {true, {99, 99, 99, 99, -7, -7}}},
    {u"2004/02/29 13:45:07.2", {false, kUntouched}},
    {u"2004/02/29 13:45:07", {false, kUntouched}},
    {u"2004/02/29 13:45:07,25", {false, kUntouched}},
    {u"2004/02/29 13.45:07.25", {false, kUntouched}},
    {u"2004/02/29 13:45: 7.25", {false, kUntouched}},
    {u"2004/02/29 +3:45:07.25", {false, kUntouched}},
    {u"2004/02/29 13:45:07.\u0662\u0665", {false, kUntouched}},
    {u"2004/02/2", {false, kUntouched}},
    {u"", {false, kUntouched}},
};

TEST(ReadTimeLayout, TakesTheZeroPaddedTimePartAlone) {
  ExpectCases(kTimeCases, dts::ReadTimeLayout, dts::plain::ReadTimeLayout);
}

// Units to put into each position of the layout: digits and separators,
// their neighbours, and units that match one of them in one byte only.
constexpr char16_t kLayoutProbes[] = {
    u'0',   u'5',   u'9',   u'/',   u':',   u'.',   u'/' - 1, u'9' + 1, u' ',   u'+',   u'-',   u'a',  0,
    0x0130, 0x012F, 0x013A, 0x3030, 0x8030, 0xFF30, 0x00FF,   0x0660,   0xFF10, 0xFFFF, 0x7FFF, 0x8000};

TEST(LayoutReaders, AgreeWithThePlainFormsOnEveryUnitInEveryPosition) {
  Placements placements;
  for (const char16_t* base : {u"2004/02/29 13:45:07", u"1999/12/31T23:59:59.99"}) {
    const std::u16string text(base);
    for (std::size_t length = 0; length <= text.size(); ++length) {
      ExpectLikePlain(placements, text.substr(0, length));
    }
    for (std::size_t position = 0; position < text.size(); ++position) {
      for (char16_t probe : kLayoutProbes) {
        std::u16string changed = text;
        changed[position] = probe;
        ExpectLikePlain(placements, changed);
      }
    }
  }
}

TEST(LayoutReaders, AgreeWithThePlainFormsOnRandomTextsNearTheLayout) {
  std::mt19937 random(20261223);
  std::uniform_int_distribution<std::size_t> probe(0, std::size(kLayoutProbes) - 1);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> percent(0, 99);
  const std::u16string layout = u"0000/00/00 00:00:00.00";
  Placements placements;
  for (int round = 0; round < 3000; ++round) {
    std::u16string text = layout;
    for (char16_t& unit : text) {
      if (unit == u'0') {
        unit = static_cast<char16_t>(u'0' + digit(random));
      }
      if (percent(random) < 3) {
        unit = kLayoutProbes[probe(random)];
      }
    }
    ExpectLikePlain(placements, text);
  }
}

} // namespace
