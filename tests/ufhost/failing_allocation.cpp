// Preloaded into ufhost: every allocation through operator new of at least
// FAILING_ALLOCATIONS_FROM bytes fails with std::bad_alloc, as it would
// where memory runs out, so that the host program's handling of a failure
// other than a formula's own can be seen. Smaller ones are malloc's.
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

std::size_t FailingFrom() {
  static const std::size_t from = [] {
    const char* given = std::getenv("FAILING_ALLOCATIONS_FROM");
    return given != nullptr ? static_cast<std::size_t>(std::strtoull(given, nullptr, 10)) : SIZE_MAX;
  }();
  return from;
}

} // namespace

void* operator new(std::size_t size) {
  void* block = size < FailingFrom() ? std::malloc(size == 0 ? 1 : size) : nullptr;
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  return block;
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
