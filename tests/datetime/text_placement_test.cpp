// The string functions on texts placed as a host may place them: the
// host's records are packed, so a text may start at any byte, odd ones
// too, and may end with its terminator as the last unit (or byte) before a
// page that can't be read; the String function's output buffer, too, may
// start at any byte. Wherever a text lies, every function gives what
// it gives for the same text in an aligned heap block of its own, and reads
// nothing outside the text: a read past a guard page faults in every
// build, one past a heap block of the text's exact length is reported by
// AddressSanitizer and valgrind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catalog_functions.h"
#include "core_call.h"
#include "function_cases.h"
#include "guarded_pages.h"
#include "host_call_checks.h"

namespace {

using namespace catalog;
using harness::HostCall;
using harness::Printable;

// What a call gave: its status, the bytes of its result and its text.
struct Outcome {
  int32_t status;
  std::vector<unsigned char> result;
  std::u16string text;
  bool operator==(const Outcome& other) const {
    return status == other.status && result == other.result && text == other.text;
  }
};

// Calls function `index` on the text at `text`, which the records hold by
// its address alone, and checks that nothing but the result was written.
Outcome Evaluate(uint32_t index, const char16_t* text, std::size_t recordOffset) {
  HostCall records(core_test::CallCore, recordOffset, harness::TextPlacement::Exact);
  records.AddValue(reinterpret_cast<uintptr_t>(text));
  if (WritesText(index)) {
    records.ProvideOutputBuffer();
  }
  Outcome outcome{records.Call(index), records.ResultArea(), records.OutputText()};
  outcome.result.resize(kResultBytes[index]);
  EXPECT_TRUE(harness::WroteOnlyResultOf(records, index));
  return outcome;
}

// A text in a heap block of exactly its bytes and terminator, starting
// `shift` bytes into the block.
class ExactBlock {
public:
  ExactBlock(std::u16string_view text, std::size_t shift)
      : bytes_(new unsigned char[shift + (text.size() + 1) * sizeof(char16_t)]), shift_(shift) {
    std::memcpy(bytes_.get() + shift, text.data(), text.size() * sizeof(char16_t));
    std::memset(bytes_.get() + shift + text.size() * sizeof(char16_t), 0, sizeof(char16_t));
  }
  const char16_t* Text() const { return reinterpret_cast<const char16_t*>(bytes_.get() + shift_); }

private:
  std::unique_ptr<unsigned char[]> bytes_;
  std::size_t shift_;
};

// Bytes after a guard page: every byte of a 64-byte aligned group.
constexpr std::size_t kGroupBytes = 64;

// Every placement of a text, each handed to `check` with where it lies.
template <typename Check> void ForEachPlacement(GuardedPages& pages, std::u16string_view text, Check check) {
  for (std::size_t gap : {0u, 1u}) {
    check(pages.BeforeEnd(text, gap), "ending " + std::to_string(gap) + " bytes before a guard page");
  }
  for (std::size_t first = 0; first < kGroupBytes; ++first) {
    check(pages.AtByte(text, first), std::to_string(first) + " bytes after a guard page");
  }
  for (std::size_t shift : {1u, 3u, 7u}) {
    const ExactBlock block(text, shift);
    check(block.Text(), "in a heap block of its length at byte " + std::to_string(shift));
  }
}

// Every string function on `text`, wherever it lies, as on the same text
// in an aligned heap block.
void ExpectSameWhereverPlaced(GuardedPages& pages, std::u16string_view text) {
  for (uint32_t index = 0; index < kFunctionCount; ++index) {
    if (!TakesText(index)) {
      continue;
    }
    const ExactBlock aligned(text, 0);
    const Outcome expected = Evaluate(index, aligned.Text(), 0);
    ForEachPlacement(pages, text, [&](const char16_t* placed, const std::string& where) {
      const std::size_t recordOffset = reinterpret_cast<uintptr_t>(placed) % 8;
      ASSERT_TRUE(Evaluate(index, placed, recordOffset) == expected)
          << "function " << index << " on \"" << Printable(text) << "\" (" << text.size() << " units) "
          << where;
    });
  }
}

std::u16string Repeated(std::u16string_view unit, std::size_t count) {
  std::u16string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += unit;
  }
  return text;
}

// Texts of every reading path: the whole layout and the fixed fields, the
// date and time scans, the white-space skip before them and the copy of the
// time part, short and up to 600 units long.
std::vector<std::u16string> PathTexts() {
  std::vector<std::u16string> texts;
  for (const auto& c : function_cases::kFullCases) {
    texts.push_back(c.text);
  }
  for (const auto& c : function_cases::kDateCases) {
    texts.push_back(c.text);
  }
  for (const auto& c : function_cases::kTimePartCases) {
    texts.push_back(c.text);
  }
  for (const auto& c : function_cases::kFieldCases) {
    texts.push_back(c.text);
  }
  for (std::size_t run : {7u, 8u, 9u, 16u, 17u, 33u, 100u, 590u}) {
    texts.push_back(Repeated(u" ", run) + u"2004/02/29");
    texts.push_back(u"2004/02/29 " + Repeated(u"\t", run) + u"13:45:07.25");
  }
  for (std::size_t length : {31u, 32u, 33u, 64u, 100u, 509u, 510u, 511u, 589u}) {
    texts.push_back(u"2004/02/29 " + Repeated(u"9", length));
  }
  return texts;
}

TEST(TextPlacementTest, EveryReadingPathAtOddAddressesAndPageEnds) {
  GuardedPages pages(1);
  for (const std::u16string& text : PathTexts()) {
    ExpectSameWhereverPlaced(pages, text);
  }
}

// Every length up to 40 units: prefixes of a full text, which end in each
// field, and texts of white space alone, which the skip reads to their
// terminator.
// The units that DTSToTimeStringW writes into an output buffer that starts
// `shift` bytes into a block of unwritten bytes, up to and with their
// terminator; the bytes around them must stay unwritten.
std::u16string TimeStringIntoBufferAt(const char16_t* text, std::size_t shift) {
  constexpr unsigned char kUnwrittenByte = 0x7E;
  constexpr std::size_t kBufferBytes = host_layout::kStringResultUnits * sizeof(char16_t);
  std::vector<unsigned char> block(shift + kBufferBytes + kGroupBytes, kUnwrittenByte);
  HostCall records(core_test::CallCore, 0);
  records.AddValue(reinterpret_cast<uintptr_t>(text));
  host_layout::StoreAt<unsigned char*>(records.Invocation(), host_layout::kInvocationResultArea,
                                       block.data() + shift);
  EXPECT_EQ(records.Call(kDTSToTimeStringW), host_layout::kStatusOk);
  std::u16string written;
  std::size_t end = shift;
  for (char16_t unit = 1; unit != 0 && end < shift + kBufferBytes; end += sizeof unit) {
    std::memcpy(&unit, block.data() + end, sizeof unit);
    written += unit;
  }
  const auto unwritten = [](unsigned char byte) { return byte == kUnwrittenByte; };
  EXPECT_TRUE(std::all_of(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(shift), unwritten) &&
              std::all_of(block.begin() + static_cast<std::ptrdiff_t>(end), block.end(), unwritten))
      << "bytes written outside the text, buffer at byte " << shift;
  written.pop_back();
  return written;
}

// A host's output buffer, too, may start at any byte: DTSToTimeStringW
// writes the same text into a buffer at each byte of an 8-byte word, odd
// ones among them, as into an aligned one, and nothing around it; from a
// text at an even address (the block copy) and at an odd one (the plain
// copy).
TEST(TextPlacementTest, TimeStringIntoOutputBuffersAtEveryByte) {
  for (const std::u16string& text : PathTexts()) {
    const ExactBlock aligned(text, 0);
    const std::u16string expected = Evaluate(kDTSToTimeStringW, aligned.Text(), 0).text;
    for (std::size_t textShift : {0u, 1u}) {
      const ExactBlock placed(text, textShift);
      for (std::size_t shift = 0; shift < 8; ++shift) {
        ASSERT_EQ(TimeStringIntoBufferAt(placed.Text(), shift), expected)
            << "on \"" << Printable(text) << "\" at byte " << textShift << ", buffer at byte " << shift;
      }
    }
  }
}

TEST(TextPlacementTest, EveryLengthToFortyUnits) {
  GuardedPages pages(1);
  const std::u16string full = u"2004/02/29 13:45:07.25 and some more u";
  ASSERT_EQ(full.size(), 38u);
  for (std::size_t length = 0; length <= 40; ++length) {
    ExpectSameWhereverPlaced(pages, (full + u"xx").substr(0, length));
    ExpectSameWhereverPlaced(pages, Repeated(u" ", length));
    ExpectSameWhereverPlaced(pages, Repeated(u"\r\n", length / 2) + Repeated(u"\t", length % 2));
  }
}

} // namespace
