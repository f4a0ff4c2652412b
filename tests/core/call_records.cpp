/*
 * Builds the memory a host would pass for one formula call and checks afterwards which bytes
 * changed. The arguments form a linked list inside a patterned arena, while texts and the output
 * buffer are separate blocks whose addresses the records hold. Run and Call take a snapshot just
 * before handing over the invocation, and WroteOnly compares against it, so arguments and output
 * buffer must be in place before the call.
 */
#include "call_records.h"

#include <algorithm>
#include <cstdio>

#include "host_interface/exports.h"

namespace core_test {

namespace {

// A multiple of 8, so each slot starts on an 8-byte boundary; the 48-byte invocation, shifted by
// at most 7, ends by byte 55 and leaves pattern bytes before the next slot.
constexpr std::size_t kSlotLength = 64;
constexpr std::size_t kCanaryUnits = 16;
constexpr char16_t kCanary = 0xCCCC;
// Not zero, so WroteOnly can tell a buffer that never received a terminator.
constexpr char16_t kOutputFill = 0xBEEF;
// What lies behind a text's terminator: digits at every position, so a
// field or scan that read past the end would pick up a value.
constexpr std::u16string_view kBehindTerminator = u"1234567890123456789012345678901234567890";

// 13 is odd, so no value repeats within 256 consecutive bytes: byte 0 holds 0xA5, byte 1 holds
// 0xA8.
unsigned char PatternByte(std::size_t index) { return static_cast<unsigned char>(0xA5 ^ (index * 13)); }

} // namespace

// With at most nodeCapacity nodes the last slot holds no record, so a write just past the last
// node still lands in remembered bytes. slots_ must stay declared before arena_, whose size is
// computed from it.
CallRecords::CallRecords(std::size_t offset, std::size_t nodeCapacity)
    : offset_(offset % 8), slots_(nodeCapacity + 1),
      arena_(new uint64_t[(slots_ + 1) * kSlotLength / sizeof(uint64_t)]) {
  auto* bytes = reinterpret_cast<unsigned char*>(arena_.get());
  for (std::size_t i = 0; i < (slots_ + 1) * kSlotLength; ++i) {
    bytes[i] = PatternByte(i);
  }
  uf::Store(Invocation(), uf::kInvocationFirstArgument, static_cast<const UFArgument*>(nullptr));
}

unsigned char* CallRecords::Record(std::size_t slot) {
  // With offset 6, node 0 in slot 1 starts at arena byte 64 + (6 + 3) % 8 = 65.
  const std::size_t within = slot == 0 ? offset_ : (offset_ + 3 * slot) % 8;
  return reinterpret_cast<unsigned char*>(arena_.get()) + slot * kSlotLength + within;
}

const unsigned char* CallRecords::Record(std::size_t slot) const {
  return const_cast<CallRecords*>(this)->Record(slot);
}

void CallRecords::AddNode(uint64_t value) {
  unsigned char* node = Record(nodeCount_ + 1);
  uf::Store(node, uf::kArgumentNext, static_cast<const UFArgument*>(nullptr));
  uf::Store(node, uf::kArgumentValue, value);
  // The predecessor sits in slot nodeCount_; slot 0 is the invocation, whose link field differs
  // from a node's. The count may rise only after the link is stored.
  const std::size_t link = nodeCount_ == 0 ? uf::kInvocationFirstArgument : uf::kArgumentNext;
  uf::Store(Record(nodeCount_), link, reinterpret_cast<const UFArgument*>(node));
  ++nodeCount_;
}

void CallRecords::AddText(std::u16string_view text) {
  auto stored = std::make_unique<char16_t[]>(text.size() + kBehindTerminator.size() + 2);
  std::copy(text.begin(), text.end(), stored.get());
  stored[text.size()] = 0;
  std::copy(kBehindTerminator.begin(), kBehindTerminator.end(), stored.get() + text.size() + 1);
  stored[text.size() + 1 + kBehindTerminator.size()] = 0;
  AddNode(reinterpret_cast<uintptr_t>(stored.get()));
  // Moving the pointer leaves the text where it is, so the address in the node holds even when
  // texts_ grows.
  texts_.push_back(std::move(stored));
}

void CallRecords::AddDateTime(int32_t dayNumber, int32_t secondsOfDay) {
  // Going through uint32_t keeps a negative day number out of the upper half: day -1 with 0
  // seconds gives 0x00000000FFFFFFFF.
  AddNode(static_cast<uint32_t>(dayNumber) | static_cast<uint64_t>(static_cast<uint32_t>(secondsOfDay))
                                                 << 32);
}

void CallRecords::ProvideOutputBuffer() {
  output_.assign(kCanaryUnits + kOutputCapacity + kCanaryUnits, kCanary);
  std::fill_n(output_.begin() + kCanaryUnits, kOutputCapacity, kOutputFill);
  uf::Store(Invocation(), uf::kInvocationResultArea, output_.data() + kCanaryUnits);
}

void CallRecords::Remember() {
  const auto* bytes = reinterpret_cast<const unsigned char*>(arena_.get());
  arenaBefore_.assign(bytes, bytes + (slots_ + 1) * kSlotLength);
  outputBefore_ = output_;
}

UFStatus CallRecords::Run(UFStatus (*routine)(UFInvocation*)) {
  Remember();
  return routine(Invocation());
}

UFStatus CallRecords::Call(uint32_t index) {
  Remember();
  return UF12CallFunction(index, Invocation());
}

int32_t CallRecords::ResultInt32(std::size_t within) const {
  return LoadAt<int32_t>(InvocationBytes(), uf::kInvocationResultArea + within);
}

double CallRecords::ResultNumber() const {
  return LoadAt<double>(InvocationBytes(), uf::kInvocationResultArea);
}

std::u16string CallRecords::OutputText() const {
  if (output_.empty()) {
    return {};
  }
  const auto first = output_.begin() + kCanaryUnits;
  return {first, std::find(first, first + kOutputCapacity, u'\0')};
}

::testing::AssertionResult CallRecords::WroteOnly(std::size_t resultBytes, bool outputMayChange) const {
  const auto* bytes = reinterpret_cast<const unsigned char*>(arena_.get());
  const std::size_t resultFirst = offset_ + uf::kInvocationResultArea;
  for (std::size_t i = 0; i < arenaBefore_.size(); ++i) {
    const bool inResult = i >= resultFirst && i < resultFirst + resultBytes;
    if (bytes[i] != arenaBefore_[i] && !inResult) {
      return ::testing::AssertionFailure()
             << "host byte " << i % kSlotLength << " of record slot " << i / kSlotLength << " changed";
    }
  }
  for (std::size_t i = 0; i < output_.size(); ++i) {
    const bool inBuffer = i >= kCanaryUnits && i < kCanaryUnits + kOutputCapacity;
    if (output_[i] != outputBefore_[i] && !(inBuffer && outputMayChange)) {
      // Units of the front canary get negative numbers: index 15 is reported as -1.
      return ::testing::AssertionFailure()
             << "output unit " << static_cast<long>(i - kCanaryUnits) << " changed";
    }
  }
  const auto first = output_.begin() + kCanaryUnits;
  if (outputMayChange && std::find(first, first + kOutputCapacity, u'\0') == first + kOutputCapacity) {
    return ::testing::AssertionFailure() << "output text has no terminator within its 511 units";
  }
  return ::testing::AssertionSuccess();
}

std::string Printable(std::u16string_view text) {
  std::string printable;
  for (const char16_t unit : text) {
    if (unit >= 0x20 && unit < 0x7F) {
      printable += static_cast<char>(unit);
    } else {
      // Six characters and the terminator fit; a surrogate pair comes out as two escapes.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(unit));
      printable += escaped;
    }
  }
  return printable;
}

} // namespace core_test
