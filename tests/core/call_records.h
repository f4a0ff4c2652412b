// Host records for one formula call, laid out byte by byte as the host lays
// them out: the invocation and each argument node start at a chosen offset
// past an 8-byte boundary, inside one arena whose every byte starts out
// holding a pattern, so that any write the library makes can be found.
// Texts are stored with their terminator followed by more layout-like
// text, so a reader that looks past the terminator gives itself away.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host_interface/uf_records.h"

namespace core_test {

// The host's record lengths (the library reads and writes only some of
// their bytes).
constexpr std::size_t kInvocationLength = 48;
constexpr std::size_t kNodeLength = 24;
constexpr std::size_t kOutputCapacity = 511;

template <typename T> T LoadAt(const void* record, std::size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof value);
  return value;
}

class CallRecords {
public:
  // The invocation starts `offset` bytes past an 8-byte boundary; node i
  // at offset + 3 × (i + 1), modulo 8, so neighbours differ in alignment.
  explicit CallRecords(std::size_t offset, std::size_t nodeCapacity = 4);

  UFInvocation* Invocation() { return reinterpret_cast<UFInvocation*>(Record(0)); }
  const unsigned char* InvocationBytes() const { return Record(0); }
  const UFArgument* Node(std::size_t index) const {
    return reinterpret_cast<const UFArgument*>(Record(index + 1));
  }
  std::size_t NodeCount() const { return nodeCount_; }

  // Appends an argument node holding `value` in its 8-byte value area and
  // links it from the invocation or the previous node.
  void AddNode(uint64_t value);
  void AddText(std::u16string_view text);
  void AddDateTime(int32_t dayNumber, int32_t secondsOfDay);
  // Places the address of a fresh output buffer (511 units, guarded by
  // canaries on both sides) in the result area.
  void ProvideOutputBuffer();

  // Runs `routine` on the invocation, remembering every byte beforehand.
  UFStatus Run(UFStatus (*routine)(UFInvocation*));
  UFStatus Call(uint32_t index);

  int32_t ResultInt32(std::size_t within) const;
  double ResultNumber() const;
  // The output buffer's text up to its terminator.
  std::u16string OutputText() const;

  // Succeeds when, since the last Run or Call, no byte of the arena changed
  // except the first `resultBytes` bytes of the result area and, when
  // `outputMayChange`, the output buffer's 511 units.
  ::testing::AssertionResult WroteOnly(std::size_t resultBytes, bool outputMayChange = false) const;

private:
  unsigned char* Record(std::size_t slot);
  const unsigned char* Record(std::size_t slot) const;
  void Remember();

  std::size_t offset_;
  std::size_t slots_;
  std::size_t nodeCount_ = 0;
  std::unique_ptr<uint64_t[]> arena_;
  std::vector<unsigned char> arenaBefore_;
  std::vector<std::unique_ptr<char16_t[]>> texts_;
  std::vector<char16_t> output_; // canaries, 511 units, canaries
  std::vector<char16_t> outputBefore_;
};

// Host text in failure messages: ASCII as it stands, anything else \uXXXX.
std::string Printable(std::u16string_view text);

} // namespace core_test
