// Any 16-bit text placed where a host may place it: a host's records are
// packed, so a text may start at any byte and end with its terminator right
// before a page that can't be read. Each text is placed at every byte
// alignment ending 0 to 63 bytes before a guard page, at every byte
// alignment right after one, across the boundary of two readable pages at
// each of its first 64 bytes, and in heap blocks of exactly its bytes. At
// every placement each block and layout reader gives what its plain form
// gives and each string function what the plain build of the core gives;
// a load past a guard page faults, a read or write past a heap block is
// caught by AddressSanitizer.
//
// The input's first byte is the limit of the counting and copying readers
// (255: none); the rest, two bytes at a time (little-endian), are the
// text's units up to the first zero unit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "datetime/layout_readers.h"
#include "datetime/text_blocks.h"
#include "fuzz_input.h"
#include "guarded_pages.h"
#include "string_results.h"

namespace {

constexpr std::size_t kNoLimit = SIZE_MAX;
constexpr uint8_t kNoLimitByte = 255;
// Every byte of a 64-byte group, which holds every alignment the block
// readers treat apart.
constexpr std::size_t kAlignments = dts::kGroupBytes;
constexpr std::size_t kHeapShifts = 8;

void Require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

void CompareCopies(const char16_t* text, std::size_t length, std::size_t limit) {
  // Each copy in a heap block of exactly its units and terminator.
  const std::size_t copied = std::min(length, limit);
  const std::unique_ptr<char16_t[]> block(new char16_t[copied + 1]);
  const std::unique_ptr<char16_t[]> plain(new char16_t[copied + 1]);
  Require(dts::CopyTextPrefix(block.get(), text, limit) == copied);
  Require(dts::plain::CopyTextPrefix(plain.get(), text, limit) == copied);
  Require(std::equal(block.get(), block.get() + copied + 1, plain.get()));
}

// A layout reader gives what its plain form gives where the layout's
// loads stay in the page of the text's first byte, and does not take the
// text where they would leave it.
template <typename Fields>
void CompareLayout(const char16_t* text, std::size_t units, bool (*read)(const char16_t*, Fields&),
                   bool (*readPlainly)(const char16_t*, Fields&)) {
  Fields fields;
  fields.fill(-1);
  Fields plainFields = fields;
  const bool inPage =
      reinterpret_cast<std::uintptr_t>(text) % dts::kPageBytes <= dts::kPageBytes - units * sizeof(char16_t);
  const bool taken = read(text, fields);
  Require(taken == (inPage && readPlainly(text, plainFields)));
  Require(fields == plainFields);
}

// The time part's reader gives what TextFrom gives, wherever the text lies.
void CompareLayouts(const char16_t* text) {
  Require(dts::TimePartFrom(text) == dts::TextFrom(text, dts::kTimePartStart));
  CompareLayout(text, dts::kLayoutUnits, dts::ReadWholeLayout, dts::plain::ReadWholeLayout);
  CompareLayout(text, dts::kLayoutUnits, dts::ReadDateAndClock, dts::plain::ReadDateAndClock);
  CompareLayout(text, dts::kDateLayoutUnits, dts::ReadDateLayout, dts::plain::ReadDateLayout);
  CompareLayout(text, dts::FieldEnd(dts::kHundredths), dts::ReadTimeLayout, dts::plain::ReadTimeLayout);
}

// Every block and layout reader against its plain form, and the string
// functions against the plain build's, on the text at `text`.
void Compare(const char16_t* text, std::size_t length, std::size_t limit) {
  Require(dts::UnitsBeforeTerminator(text, limit) == std::min(length, limit));
  Require(dts::plain::UnitsBeforeTerminator(text, limit) == std::min(length, limit));
  const std::size_t count = std::min(limit, dts::kGroupUnits);
  Require(dts::HoldsUnits(text, count) == dts::plain::HoldsUnits(text, count));
  Require(dts::SkipScanSpace(text) == dts::plain::SkipScanSpace(text));
  CompareCopies(text, length, limit);
  CompareLayouts(text);
  Require(BlockBuildResults(text) == PlainBuildResults(text));
}

// Two readable pages between guard pages, kept for the whole run.
GuardedPages& Pages() {
  static GuardedPages pages(2);
  return pages;
}

template <typename Visit> void ForEachPlacement(const std::u16string& text, Visit visit) {
  GuardedPages& pages = Pages();
  const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
  for (std::size_t gap = 0; gap < kAlignments; ++gap) {
    visit(pages.BeforeEnd(text, gap));
  }
  for (std::size_t first = 0; first < kAlignments; ++first) {
    visit(pages.AtByte(text, first));
  }
  const std::size_t pageBytes = page_memory::PageBytes();
  for (std::size_t before = 1; before <= std::min(bytes - 1, kAlignments); ++before) {
    visit(pages.AtByte(text, pageBytes - before));
  }
  for (std::size_t shift = 0; shift < kHeapShifts; ++shift) {
    const std::unique_ptr<unsigned char[]> block(new unsigned char[shift + bytes]);
    std::memcpy(block.get() + shift, text.c_str(), bytes);
    visit(reinterpret_cast<const char16_t*>(block.get() + shift));
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const uint8_t limitByte = input.Byte();
  const std::size_t limit = limitByte == kNoLimitByte ? kNoLimit : limitByte;
  const std::vector<char16_t> units = input.Units();
  // Room for every placement: one page, less the alignments.
  const std::size_t most = page_memory::PageBytes() / sizeof(char16_t) - kAlignments;
  const auto end = std::find(
      units.begin(), units.begin() + static_cast<std::ptrdiff_t>(std::min(units.size(), most)), u'\0');
  const std::u16string text(units.begin(), end);
  ForEachPlacement(text, [&](const char16_t* placed) { Compare(placed, text.size(), limit); });
  return 0;
}
