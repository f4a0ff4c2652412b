// The block readers against their plain forms. Every text is read where a
// read past its edges faults: ending at the last unit before a guard page,
// starting at each of 32 units after the page in front of it, and in heap
// blocks of exactly its length (for AddressSanitizer) at every alignment.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "datetime/text_blocks.h"
#include "guarded_pages.h"
#include "guarded_records.h"

namespace {

using harness::Printable;

// Places a text (with its terminator) everywhere the tests read one, and
// hands each placement to `read` with a description of where it lies.
class Placements {
public:
  template <typename Read> void ForEach(std::u16string_view text, Read read) {
    read(pages_.AtEnd(text), std::string("ending at a guard page"));
    for (std::size_t shift = 0; shift < kPageStartShifts; ++shift) {
      read(pages_.AtStart(text, shift), std::to_string(shift) + " units after a guard page");
    }
    for (std::size_t shift = 0; shift < kHeapShifts; ++shift) {
      std::unique_ptr<char16_t[]> block(new char16_t[shift + text.size() + 1]);
      std::copy(text.begin(), text.end(), block.get() + shift);
      block[shift + text.size()] = 0;
      read(block.get() + shift, "in a heap block of its length, " + std::to_string(shift) + " units in");
    }
  }

private:
  // Every unit position within a 64-byte group, and within a 16-byte block.
  static constexpr std::size_t kPageStartShifts = 32;
  static constexpr std::size_t kHeapShifts = 8;
  GuardedPages pages_{2};
};

// Units that are no terminator, among them some with a zero byte and some
// that equal the terminator in one byte only.
constexpr char16_t kNonTerminators[] = {u'7', 0x0100, u'a', 0xFF00, 0x0001, u' ', 0x00FF, 0xFFFF, 0x8000};

std::u16string NonTerminators(std::size_t length) {
  std::u16string text;
  for (std::size_t i = 0; i < length; ++i) {
    text += kNonTerminators[(i * 5 + length) % std::size(kNonTerminators)];
  }
  return text;
}

// Texts of every length up to 160 units and some longer ones, and texts
// with units after a terminator inside them.
std::vector<std::u16string> TerminatorTexts() {
  std::vector<std::u16string> texts;
  for (std::size_t length = 0; length <= 160; ++length) {
    texts.push_back(NonTerminators(length));
  }
  for (std::size_t length : std::initializer_list<std::size_t>{255, 256, 257, 510, 511, 521, 1000, 2040}) {
    texts.push_back(NonTerminators(length));
  }
  for (std::size_t length = 0; length <= 70; ++length) {
    texts.push_back(NonTerminators(length) + u'\0' + NonTerminators(40));
  }
  return texts;
}

constexpr std::size_t kNoLimit = SIZE_MAX;

std::vector<std::size_t> Limits(std::size_t length) {
  std::vector<std::size_t> limits = {0, 1, 2, 7, 8, 9, 11, 18, 19, 20, 31, 32, 33, 63, 64, 65, 510, kNoLimit};
  for (std::size_t near : {length, length + 1}) {
    limits.push_back(near);
    if (near > 0) {
      limits.push_back(near - 1);
    }
  }
  return limits;
}

TEST(UnitsBeforeTerminator, CountsAsThePlainReaderDoesWhereverTheTextLies) {
  Placements placements;
  for (const std::u16string& text : TerminatorTexts()) {
    const std::size_t length = std::min(text.find(u'\0'), text.size());
    placements.ForEach(text, [&](const char16_t* placed, const std::string& where) {
      for (std::size_t limit : Limits(length)) {
        const std::size_t expected = std::min(length, limit);
        ASSERT_EQ(dts::plain::UnitsBeforeTerminator(placed, limit), expected);
        ASSERT_EQ(dts::UnitsBeforeTerminator(placed, limit), expected)
            << "length " << length << ", limit " << limit << ", " << where;
      }
    });
  }
}

// Every count HoldsUnits takes, so that the units tested end in the first
// group, at its end and in the one after it, wherever the text starts.
constexpr std::size_t kMostHeldUnits = 32;

TEST(HoldsUnits, AnswersAsThePlainReaderDoesWhereverTheTextLies) {
  Placements placements;
  for (const std::u16string& text : TerminatorTexts()) {
    const std::size_t length = std::min(text.find(u'\0'), text.size());
    placements.ForEach(text, [&](const char16_t* placed, const std::string& where) {
      for (std::size_t count = 0; count <= kMostHeldUnits; ++count) {
        ASSERT_EQ(dts::plain::HoldsUnits(placed, count), length >= count);
        ASSERT_EQ(dts::HoldsUnits(placed, count), length >= count)
            << "length " << length << ", count " << count << ", " << where;
      }
    });
  }
}

// Every white-space unit the scanner knows, in turn.
constexpr char16_t kScanSpaces[] = {u' ', u'\t', u'\n', u'\v', u'\f', u'\r'};
// Units that end a run of white space: the terminator, units next to the
// white-space classes, units that match them in one byte only, and
// white space of other scripts.
constexpr char16_t kRunEnds[] = {0,      u'0',   u'x',   0x0008, 0x000E, 0x001F, 0x0021, 0x0120,
                                 0x2020, 0x0109, 0x0D00, 0x00A0, 0x0085, 0x3000, 0xFFFF};

TEST(SkipScanSpace, StopsWhereThePlainReaderStops) {
  std::vector<std::size_t> runs;
  for (std::size_t run = 0; run <= 70; ++run) {
    runs.push_back(run);
  }
  runs.insert(runs.end(), {127u, 128u, 129u, 255u, 256u, 257u, 1000u, 1500u});
  Placements placements;
  for (std::size_t run : runs) {
    for (bool spacesOnly : {true, false}) {
      for (char16_t end : kRunEnds) {
        std::u16string text;
        for (std::size_t i = 0; i < run; ++i) {
          text += spacesOnly ? u' ' : kScanSpaces[i % std::size(kScanSpaces)];
        }
        text += end;
        text += u" 2004";
        placements.ForEach(text, [&](const char16_t* placed, const std::string& where) {
          ASSERT_EQ(dts::plain::SkipScanSpace(placed) - placed, static_cast<std::ptrdiff_t>(run));
          ASSERT_EQ(dts::SkipScanSpace(placed) - placed, static_cast<std::ptrdiff_t>(run))
              << "run " << run << " ended by " << Printable(std::u16string(1, end)) << ", " << where;
        });
      }
    }
  }
}

constexpr char16_t kUnwritten = 0x7E7E;

// The output of a copy: the units written at `offset` into a buffer with
// room for limit + 1 units and unwritten units around them.
struct CopyResult {
  std::size_t copied;
  std::vector<char16_t> buffer;
  bool operator==(const CopyResult& other) const { return copied == other.copied && buffer == other.buffer; }
};

template <typename Copy>
CopyResult CopyInto(Copy copy, const char16_t* text, std::size_t limit, std::size_t offset) {
  CopyResult result{0, std::vector<char16_t>(offset + limit + 1 + 16, kUnwritten)};
  result.copied = copy(result.buffer.data() + offset, text, limit);
  return result;
}

TEST(CopyTextPrefix, WritesWhatThePlainCopyWritesAndNothingElse) {
  std::vector<std::u16string> texts;
  for (std::size_t length = 0; length <= 40; ++length) {
    texts.push_back(NonTerminators(length));
  }
  for (std::size_t length :
       std::initializer_list<std::size_t>{63, 64, 65, 96, 128, 500, 509, 510, 511, 521, 1000}) {
    texts.push_back(NonTerminators(length));
  }
  texts.push_back(NonTerminators(20) + u'\0' + NonTerminators(20));
  Placements placements;
  for (const std::u16string& text : texts) {
    const std::size_t length = std::min(text.find(u'\0'), text.size());
    placements.ForEach(text, [&](const char16_t* placed, const std::string& where) {
      for (std::size_t limit :
           std::initializer_list<std::size_t>{0, 1, 7, 8, 9, 16, 32, 64, 510, length, length + 1}) {
        for (std::size_t offset = 0; offset < 8; ++offset) {
          const CopyResult expected = CopyInto(dts::plain::CopyTextPrefix, placed, limit, offset);
          ASSERT_EQ(expected.copied, std::min(length, limit));
          ASSERT_TRUE(CopyInto(dts::CopyTextPrefix, placed, limit, offset) == expected)
              << "length " << length << ", limit " << limit << ", output " << offset << " units in, "
              << where;
        }
      }
    });
  }
}

// --- The whole layout ------------------------------------------------------

using LayoutReader = bool (*)(const char16_t*, dts::LayoutFields&);

constexpr dts::LayoutFields kUntouched = {-7, -7, -7, -7, -7, -7};

struct LayoutResult {
  bool taken;
  dts::LayoutFields fields;
  bool operator==(const LayoutResult& other) const {
    const dts::LayoutFields& a = fields;
    const dts::LayoutFields& b = other.fields;
    return taken == other.taken && a.year == b.year && a.month == b.month && a.day == b.day &&
           a.hours == b.hours && a.minutes == b.minutes && a.seconds == b.seconds;
  }
};

LayoutResult Read(LayoutReader read, const char16_t* text) {
  LayoutResult result{false, kUntouched};
  result.taken = read(text, result.fields);
  return result;
}

std::string Describe(const LayoutResult& result) {
  const dts::LayoutFields& f = result.fields;
  return (result.taken ? "taken: " : "not taken: ") + std::to_string(f.year) + " " + std::to_string(f.month) +
         " " + std::to_string(f.day) + " " + std::to_string(f.hours) + " " + std::to_string(f.minutes) + " " +
         std::to_string(f.seconds);
}

// The date part's reader, as a result of the same kind: the clock fields
// stay untouched.
using DateReader = bool (*)(const char16_t*, dts::DateLayoutFields&);

LayoutResult Read(DateReader read, const char16_t* text) {
  dts::DateLayoutFields date{kUntouched.year, kUntouched.month, kUntouched.day};
  LayoutResult result{read(text, date), kUntouched};
  result.fields.year = date.year;
  result.fields.month = date.month;
  result.fields.day = date.day;
  return result;
}

// A reader gives what its plain form gives on the text at `placed`.
template <typename Reader>
void ExpectSame(Reader read, Reader readPlainly, const char16_t* placed, const std::string& what) {
  const LayoutResult expected = Read(readPlainly, placed);
  const LayoutResult result = Read(read, placed);
  ASSERT_TRUE(result == expected) << what << ": " << Describe(result) << ", plain " << Describe(expected);
}

// Both readers, wherever the text lies, give what their plain forms give.
void ExpectLikePlain(Placements& placements, std::u16string_view text) {
  placements.ForEach(text, [&](const char16_t* placed, const std::string& where) {
    const std::string what = "\"" + Printable(text) + "\" " + where;
    ExpectSame(dts::ReadWholeLayout, dts::plain::ReadWholeLayout, placed, what);
    ExpectSame(dts::ReadDateLayout, dts::plain::ReadDateLayout, placed, "date part of " + what);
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

// A reader and its plain form each give every case's result.
template <typename Reader, std::size_t kCases>
void ExpectCases(const LayoutCase (&cases)[kCases], Reader read, Reader readPlainly) {
  for (const LayoutCase& layoutCase : cases) {
    EXPECT_TRUE(Read(read, layoutCase.text) == layoutCase.expected)
        << "on \"" << Printable(layoutCase.text) << "\"";
    EXPECT_TRUE(Read(readPlainly, layoutCase.text) == layoutCase.expected)
        << "plain on \"" << Printable(layoutCase.text) << "\"";
  }
}

TEST(ReadWholeLayout, TakesDigitsInEveryFieldWhateverStandsBetween) {
  ExpectCases(kLayoutCases, dts::ReadWholeLayout, dts::plain::ReadWholeLayout);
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

// Units to put into each position of the layout: digits and separators,
// their neighbours, and units that match one of them in one byte only.
constexpr char16_t kLayoutProbes[] = {u'0',   u'5',   u'9',   u'/',   u':',   u'/' - 1, u'9' + 1, u' ',
                                      u'+',   u'-',   u'a',   0,      0x0130, 0x012F,   0x013A,   0x3030,
                                      0x8030, 0xFF30, 0x00FF, 0x0660, 0xFF10, 0xFFFF,   0x7FFF,   0x8000};

TEST(LayoutReaders, AgreeWithThePlainFormsOnEveryUnitInEveryPosition) {
  Placements placements;
  for (const char16_t* base : {u"2004/02/29 13:45:07", u"1999/12/31T23:59:59.99"}) {
    const std::u16string text(base);
    for (std::size_t length = 0; length <= text.size(); ++length) {
      ExpectLikePlain(placements, text.substr(0, length));
    }
    for (std::size_t position = 0; position < dts::kLayoutUnits; ++position) {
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
  const std::u16string layout = u"0000/00/00 00:00:00";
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
