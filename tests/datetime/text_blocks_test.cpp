// The block readers against their plain forms. Every text is read where a
// read past its edges faults: ending at the last unit before a guard page,
// starting at each of 32 units after the page in front of it, and in heap
// blocks of exactly its length (for AddressSanitizer) at every alignment.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "datetime/text_blocks.h"
#include "guarded_records.h"
#include "text_placements.h"

namespace {

using harness::Printable;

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

} // namespace
