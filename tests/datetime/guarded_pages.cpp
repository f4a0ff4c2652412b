/*
 * Maps the readable pages and two more in one piece, then closes the first and last page to all
 * access. The placing methods only work out a starting byte; Place checks it and copies the text
 * there with a terminator. All texts share the same pages, so a later placement may overwrite an
 * earlier one.
 */
#include "guarded_pages.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

GuardedPages::GuardedPages(std::size_t readablePages)
    : pageBytes_(page_memory::PageBytes()), readableBytes_(readablePages * pageBytes_) {
  mapping_ = page_memory::Map(readableBytes_ + 2 * pageBytes_);
  if (mapping_ == nullptr) {
    std::abort();
  }
  page_memory::MakeInaccessible(mapping_, pageBytes_);
  page_memory::MakeInaccessible(mapping_ + pageBytes_ + readableBytes_, pageBytes_);
}

GuardedPages::~GuardedPages() { page_memory::Unmap(mapping_, readableBytes_ + 2 * pageBytes_); }

// The units are copied byte by byte: at an odd byte they are no char16_t
// objects the test could store through.
const char16_t* GuardedPages::Place(std::u16string_view text, std::size_t firstByte) {
  const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
  // The size is tested first because the subtraction after it would wrap for a text larger than
  // the pages.
  if (bytes > readableBytes_ || firstByte > readableBytes_ - bytes) {
    std::abort();
  }
  unsigned char* first = mapping_ + pageBytes_ + firstByte;
  std::memcpy(first, text.data(), text.size() * sizeof(char16_t));
  std::memset(first + text.size() * sizeof(char16_t), 0, sizeof(char16_t));
  return reinterpret_cast<const char16_t*>(first);
}

const char16_t* GuardedPages::AtEnd(std::u16string_view text) { return BeforeEnd(text, 0); }

const char16_t* GuardedPages::AtStart(std::u16string_view text, std::size_t shift) {
  return Place(text, shift * sizeof(char16_t));
}

const char16_t* GuardedPages::AtByte(std::u16string_view text, std::size_t first) {
  return Place(text, first);
}

const char16_t* GuardedPages::BeforeEnd(std::u16string_view text, std::size_t gap) {
  const std::size_t bytes = (text.size() + 1) * sizeof(char16_t) + gap;
  // With 4096 readable bytes, a 10-unit text takes 22 and starts at 4074, or at 4073 with a gap of
  // 1. The min stops the subtraction from wrapping.
  return Place(text, readableBytes_ - std::min(readableBytes_, bytes));
}
