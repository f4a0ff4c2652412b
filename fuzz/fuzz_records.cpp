/*
 * Builds the memory a host passes to a call and detects writes outside the permitted places. One
 * byte vector holds the invocation with the nodes right behind it, another vector the output
 * buffer between its guards. Link() and PlaceOutputBuffer() write into them, so Remember() has to
 * follow both and precede the call that Unchanged() judges.
 */
#include "fuzz_records.h"

#include <algorithm>

namespace fuzz {

std::unique_ptr<char16_t[]> ExactText(const char16_t* units, std::size_t count, std::size_t* length) {
  *length = static_cast<std::size_t>(std::find(units, units + count, u'\0') - units);
  auto text = std::make_unique<char16_t[]>(*length + 1);
  std::copy(units, units + *length, text.get());
  text[*length] = 0;
  return text;
}

Records::Records(std::size_t nodes, std::size_t offset)
    : storage_(16 + kInvocationLength + nodes * kNodeLength + 16, 0x5A) {
  // Rounds up to a multiple of 8: an address ending in 5 gives (5 + 7) / 8 * 8 = 8. Rounding and
  // offset add at most 7 bytes each, which the 32 spare bytes cover.
  auto* aligned =
      reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(storage_.data()) + 7) / 8 * 8);
  invocation_ = aligned + offset % 8;
  nodes_ = invocation_ + kInvocationLength;
  uf::Store(invocation_, uf::kInvocationFirstArgument, static_cast<const void*>(nullptr));
}

void Records::Link(std::size_t count, const std::vector<uint64_t>& values) {
  nodeCount_ = count;
  uf::Store(invocation_, uf::kInvocationFirstArgument,
            count > 0 ? static_cast<const void*>(Node(0)) : nullptr);
  for (std::size_t i = 0; i < count; ++i) {
    uf::Store(Node(i), uf::kArgumentNext, i + 1 < count ? static_cast<const void*>(Node(i + 1)) : nullptr);
    // Values repeat in turn: with two values, node 2 holds the first again.
    uf::Store(Node(i), uf::kArgumentValue, values.empty() ? uint64_t{0} : values[i % values.size()]);
  }
}

void Records::PlaceOutputBuffer() {
  output_.assign(kGuardUnits + kOutputCapacity + kGuardUnits, kGuard);
  uf::Store(invocation_, uf::kInvocationResultArea, output_.data() + kGuardUnits);
}

void Records::Remember() {
  before_ = storage_;
  outputBefore_ = output_;
}

bool Records::Unchanged(std::size_t resultBytes, bool output) const {
  const std::size_t first =
      static_cast<std::size_t>(invocation_ - storage_.data()) + uf::kInvocationResultArea;
  const std::size_t rest = first + resultBytes;
  if (std::memcmp(storage_.data(), before_.data(), first) != 0 ||
      std::memcmp(storage_.data() + rest, before_.data() + rest, storage_.size() - rest) != 0) {
    return false;
  }
  // The units between the guards may differ here; otherwise the whole buffer has to match its
  // copy.
  if (output) {
    return GuardsIntact();
  }
  return output_ == outputBefore_;
}

bool Records::GuardsIntact() const {
  const auto guard = [](char16_t unit) { return unit == kGuard; };
  return std::all_of(output_.begin(), output_.begin() + kGuardUnits, guard) &&
         std::all_of(output_.end() - kGuardUnits, output_.end(), guard);
}

std::vector<char16_t> Input::Units() {
  std::vector<char16_t> units;
  // An odd last byte forms no unit and is dropped.
  while (position_ + 1 < size_) {
    units.push_back(Word());
  }
  position_ = size_;
  return units;
}

} // namespace fuzz
