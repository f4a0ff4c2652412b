// Host records for the fuzz targets: an invocation and a list of argument
// nodes, each at a chosen offset past an 8-byte boundary, written at their
// byte offsets; texts in buffers of their exact length, and an output
// buffer between guard canaries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "host_interface/uf_records.h"

namespace fuzz {

constexpr std::size_t kInvocationLength = 48;
constexpr std::size_t kNodeLength = 24;
constexpr std::size_t kOutputCapacity = 511;
constexpr std::size_t kGuardUnits = 32;
constexpr char16_t kGuard = 0xCAFE;

// A copy of `units` ending at its first zero unit, in a buffer that holds
// exactly that text and its terminator.
std::unique_ptr<char16_t[]> ExactText(const char16_t* units, std::size_t count, std::size_t* length);

class Records {
public:
  // Room for `nodes` argument nodes; `offset` (0 to 7) places every record.
  Records(std::size_t nodes, std::size_t offset);

  UFInvocation* Invocation() { return reinterpret_cast<UFInvocation*>(invocation_); }
  unsigned char* Node(std::size_t index) { return nodes_ + index * kNodeLength; }
  std::size_t NodeCount() const { return nodeCount_; }

  // Links `count` nodes, node i holding values[i % values.size()].
  void Link(std::size_t count, const std::vector<uint64_t>& values);
  void PlaceOutputBuffer();

  // Takes a copy of every host byte; Unchanged() compares with it, allowing
  // the first `resultBytes` of the result area and, if `output`, the output
  // buffer's 511 units to differ.
  void Remember();
  bool Unchanged(std::size_t resultBytes, bool output) const;
  bool GuardsIntact() const;
  const char16_t* Output() const { return output_.data() + kGuardUnits; }

  int32_t ResultInt32(std::size_t within) const {
    return uf::Load<int32_t>(invocation_, uf::kInvocationResultArea + within);
  }
  double ResultNumber() const { return uf::Load<double>(invocation_, uf::kInvocationResultArea); }

private:
  std::vector<unsigned char> storage_;
  unsigned char* invocation_;
  unsigned char* nodes_;
  std::size_t nodeCount_ = 0;
  std::vector<char16_t> output_;
  std::vector<unsigned char> before_;
  std::vector<char16_t> outputBefore_;
};

// Reads little-endian values from the fuzzer's input, zero past its end.
class Input {
public:
  Input(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return position_ < size_ ? data_[position_++] : 0; }
  uint16_t Word() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
  uint32_t Long() { return Word() | static_cast<uint32_t>(Word()) << 16; }
  // The rest of the input as 16-bit units.
  std::vector<char16_t> Units();
  bool Empty() const { return position_ >= size_; }

private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

} // namespace fuzz
