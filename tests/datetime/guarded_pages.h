// Readable pages with an inaccessible page on either side, for texts that
// end at the last unit before the guard or begin right after the one in
// front: a read past either edge faults in every build.
#pragma once

#include <cstddef>
#include <string_view>

class GuardedPages {
public:
  explicit GuardedPages(std::size_t readablePages);
  ~GuardedPages();
  GuardedPages(const GuardedPages&) = delete;
  GuardedPages& operator=(const GuardedPages&) = delete;

  // The text and its terminator, the terminator being the last readable unit.
  const char16_t* AtEnd(std::u16string_view text);
  // The text and its terminator, `shift` units after the first readable one.
  const char16_t* AtStart(std::u16string_view text, std::size_t shift);
  // The text and its terminator from byte `first` of the readable pages on,
  // odd bytes too, as a host's packed records may place a text.
  const char16_t* AtByte(std::u16string_view text, std::size_t first);
  // The text and its terminator, whose last byte lies `gap` bytes before
  // the guard page behind (with a gap of 1, the text starts at an odd byte).
  const char16_t* BeforeEnd(std::u16string_view text, std::size_t gap);

private:
  const char16_t* Place(std::u16string_view text, std::size_t firstByte);

  unsigned char* mapping_;
  std::size_t pageBytes_;
  std::size_t readableBytes_;
};

// The platform's part (guarded_pages_posix.cpp, guarded_pages_win32.cpp):
// pages that can be read and written, and pages that can't be touched.
namespace page_memory {
std::size_t PageBytes();
// Null when the memory can't be had.
unsigned char* Map(std::size_t bytes);
// Aborts when the protection can't be set.
void MakeInaccessible(unsigned char* first, std::size_t bytes);
void Unmap(unsigned char* first, std::size_t bytes);
} // namespace page_memory
