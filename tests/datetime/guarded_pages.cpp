#include "guarded_pages.h"

#include <algorithm>
#include <cstdlib>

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

char16_t* GuardedPages::Place(std::u16string_view text, std::size_t firstUnit) {
  if (text.size() >= CapacityUnits() || firstUnit > CapacityUnits() - 1 - text.size()) {
    std::abort();
  }
  auto* units = reinterpret_cast<char16_t*>(mapping_ + pageBytes_) + firstUnit;
  std::copy(text.begin(), text.end(), units);
  units[text.size()] = 0;
  return units;
}

const char16_t* GuardedPages::AtEnd(std::u16string_view text) {
  return Place(text, CapacityUnits() - std::min(CapacityUnits(), text.size() + 1));
}

const char16_t* GuardedPages::AtStart(std::u16string_view text, std::size_t shift) {
  return Place(text, shift);
}
