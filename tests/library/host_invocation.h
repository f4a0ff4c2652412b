// The host's side of a call into the built library: records laid out byte
// by byte as a report engine lays them out, at any address modulo 8, with
// guard bytes around every record, texts in heap blocks of their exact
// length and a String output buffer of 511 units followed by canaries.
// After a call the harness tells which host bytes the library changed.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "library_loader.h"

namespace host {

// UFInvocation: result area at bytes 2-9, first argument at bytes 30-37;
// the rest belongs to the host.
constexpr std::size_t kInvocationLength = 48;
constexpr std::size_t kInvocationResultArea = 2;
constexpr std::size_t kResultAreaLength = 8;
constexpr std::size_t kInvocationFirstArgument = 30;
// UFArgument: next node at bytes 2-9, value at bytes 16-23.
constexpr std::size_t kArgumentLength = 24;
constexpr std::size_t kArgumentNext = 2;
constexpr std::size_t kArgumentValue = 16;
// UFErrorInfo: message index at bytes 2-3.
constexpr std::size_t kErrorInfoLength = 4;
constexpr std::size_t kErrorInfoMessageIndex = 2;
// A String result's output buffer, terminator included.
constexpr std::size_t kOutputCapacity = 511;

constexpr int32_t kStatusOk = 0;
constexpr int32_t kStatusArgumentMissing = 6;
constexpr int32_t kStatusNoMemCalc = 7;

template <typename T> T LoadAt(const void* record, std::size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof value);
  return value;
}

template <typename T> void StoreAt(void* record, std::size_t offset, T value) {
  std::memcpy(static_cast<unsigned char*>(record) + offset, &value, sizeof value);
}

// The library as the host sees it: loaded from beside the test program and
// started once for the whole run, stopped and unloaded at the end.
const UserFunctionLibrary& Library();

// A record of `length` bytes that starts `offset` bytes past an 8-byte
// boundary, with guard bytes before and after it. Every byte starts out
// holding a pattern that no library result produces by chance.
class GuardedRecord {
public:
  GuardedRecord(std::size_t length, std::size_t offset);
  unsigned char* data() { return bytes() + kGuardLength + offset_; }
  const unsigned char* data() const { return bytes() + kGuardLength + offset_; }
  std::size_t length() const { return length_; }
  std::vector<unsigned char> Contents() const { return {data(), data() + length_}; }
  bool GuardsIntact() const;

private:
  static constexpr std::size_t kGuardLength = 16;
  unsigned char* bytes() { return reinterpret_cast<unsigned char*>(storage_.get()); }
  const unsigned char* bytes() const { return reinterpret_cast<const unsigned char*>(storage_.get()); }
  std::size_t length_;
  std::size_t offset_;
  std::unique_ptr<uint64_t[]> storage_;
};

// One formula call: the invocation record, its argument nodes, the texts
// they point to and, for a String result, the output buffer.
class HostCall {
public:
  // The invocation starts `offset` bytes past an 8-byte boundary; the nodes
  // sit at other offsets, so no two records share an alignment.
  explicit HostCall(std::size_t offset);

  // Appends a String argument: its text in a heap block of exactly its
  // length plus the terminator.
  void AddText(std::u16string_view text);
  // Appends a String argument whose text pointer is null.
  void AddNullText();
  void AddDateTime(int32_t dayNumber, int32_t secondsOfDay);
  // Places the address of a fresh output buffer in the result area.
  void ProvideOutputBuffer();
  // A host that forgot its output buffer: a null address in the result area.
  void ProvideNullOutputBuffer();

  int32_t Call(uint32_t index);

  int32_t ResultInt32(std::size_t within) const;
  double ResultNumber() const;
  std::vector<unsigned char> ResultArea() const;
  // The output buffer's text up to its terminator (all 511 units if none).
  std::u16string OutputText() const;

  // Succeeds when the call changed no host byte except the first `written`
  // bytes of the result area (and, for a String result, the output buffer
  // within its 511 units, ending in a terminator).
  ::testing::AssertionResult WroteOnly(std::size_t written) const;
  // Succeeds when nothing at all changed, output buffer included.
  ::testing::AssertionResult WroteNothing() const;

private:
  unsigned char* invocation() { return records_.front().data(); }
  const unsigned char* invocation() const { return records_.front().data(); }
  // Links a fresh node behind the last one and returns it.
  unsigned char* AppendNode();
  void Snapshot();
  ::testing::AssertionResult Compare(std::size_t written, bool outputMayChange) const;

  std::size_t offset_;
  std::vector<GuardedRecord> records_; // the invocation, then the nodes in order
  std::vector<std::unique_ptr<char16_t[]>> texts_;
  std::vector<std::u16string> textCopies_;
  std::vector<char16_t> output_; // canaries, 511 units, canaries
  std::vector<std::vector<unsigned char>> before_;
  std::vector<char16_t> outputBefore_;
};

// Reads a text the library handed out, looking at no more than `limit`
// units; `terminated` tells whether a terminator came within them.
std::u16string ReadText(const char16_t* text, std::size_t limit, bool& terminated);

// Host texts in failure messages: ASCII as it stands, anything else as \uXXXX.
std::string Printable(std::u16string_view text);

} // namespace host
