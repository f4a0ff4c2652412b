// The places where the block and layout readers' tests read a text: where
// a read past its edges faults.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "guarded_pages.h"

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
