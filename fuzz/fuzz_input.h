// The fuzzer's input read as little-endian values, zero past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz {

class Input {
public:
  Input(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return position_ < size_ ? data_[position_++] : 0; }
  uint16_t Word() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
  uint32_t Long() { return Word() | static_cast<uint32_t>(Word()) << 16; }
  // The rest of the input as 16-bit units.
  std::vector<char16_t> Units() {
    std::vector<char16_t> units;
    while (position_ + 1 < size_) {
      units.push_back(Word());
    }
    position_ = size_;
    return units;
  }
  bool Empty() const { return position_ >= size_; }

private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

} // namespace fuzz
