/*
 * Lays out an invocation and its argument nodes in one guarded block, runs a call on them and
 * names the first byte changed outside the expected result. Arguments and an output buffer are
 * added first; Call then takes a snapshot and passes the invocation to the call function, and
 * StrayWrite compares memory with that snapshot. An argument added between the two would itself
 * count as a stray write. Bytes the host leaves unset hold a fixed pattern or a guard value, so
 * that a write to them shows.
 */
#include "guarded_records.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "catalog_functions.h"

namespace harness {
namespace {

using namespace host_layout;

constexpr unsigned char kGuardByte = 0xA5;
// Host bytes: a pattern that repeats every 256 bytes.
constexpr std::size_t kPatternPeriod = 256;
// Since 29 is odd, the 256 positions of a period get 256 different bytes, such as 0xC3 at 0 and
// 0xDE at 1.
unsigned char HostByte(std::size_t position) { return static_cast<unsigned char>(0xC3 ^ (position * 29)); }

// The host's records: an invocation with host bytes past its fields, and
// argument nodes that end with their value.
constexpr std::size_t kInvocationLength = kInvocationFieldsEnd + 10;
constexpr std::size_t kNodeLength = kArgumentFieldsEnd;
// Each record has a slot of its own in the arena: room for any offset
// modulo 8 and at least 16 host bytes up to the next record.
constexpr std::size_t kInvocationSlot = 72;
constexpr std::size_t kNodeSlot = 48;

constexpr std::size_t kCanaryUnits = 16;
constexpr char16_t kCanary = 0xDBFF;        // a lone high surrogate: never part of a copied text
constexpr char16_t kUnwrittenUnit = 0x7E7E; // output units the library has not written
constexpr std::u16string_view kDigitsBehind = u"1234567890123456789012345678901234567890";

std::size_t ArenaLength(std::size_t nodeCapacity) { return kInvocationSlot + nodeCapacity * kNodeSlot; }

// The first position from `from` on, before `to`, where the two byte runs
// differ, or `to`. The whole range is compared at once first: the records
// of a long argument list run to megabytes.
std::size_t FirstChange(const unsigned char* after, const unsigned char* before, std::size_t from,
                        std::size_t to) {
  // An empty range has to return here: with from past to, the length to - from would wrap around.
  if (from >= to || std::memcmp(after + from, before + from, to - from) == 0) {
    return to;
  }
  return static_cast<std::size_t>(std::mismatch(after + from, after + to, before + from).first - after);
}

} // namespace

// The first 7 in the size leaves room for the largest offset, the last rounds up to whole uint64_t
// units. The front guard is longer by the offset, so no byte before the data goes unwatched.
GuardedRecord::GuardedRecord(std::size_t length, std::size_t offset)
    : length_(length), offset_(offset % 8),
      storage_(new uint64_t[(kGuardLength + 7 + length + kGuardLength + 7) / 8]) {
  std::fill(bytes(), bytes() + kGuardLength + offset_, kGuardByte);
  for (std::size_t i = 0; i < std::min(length_, kPatternPeriod); ++i) {
    data()[i] = HostByte(i);
  }
  // The pattern repeats, so whole periods are copied from the first: a length of 264 takes 256
  // computed bytes and one copy of 8.
  for (std::size_t done = kPatternPeriod; done < length_; done += kPatternPeriod) {
    std::memcpy(data() + done, data(), std::min(kPatternPeriod, length_ - done));
  }
  std::fill(data() + length_, data() + length_ + kGuardLength, kGuardByte);
}

bool GuardedRecord::GuardsIntact() const {
  const auto isGuard = [](unsigned char byte) { return byte == kGuardByte; };
  return std::all_of(bytes(), data(), isGuard) &&
         std::all_of(data() + length_, data() + length_ + kGuardLength, isGuard);
}

HostCall::HostCall(CallFunction call, std::size_t offset, TextPlacement placement, std::size_t nodeCapacity)
    : call_(call), offset_(offset % 8), placement_(placement), nodeCapacity_(nodeCapacity),
      arena_(ArenaLength(nodeCapacity), 0) {
  StoreAt<const void*>(Invocation(), kInvocationFirstArgument, nullptr);
}

// Both slot sizes are multiples of 8, so the remainder alone sets a record's alignment, and the
// step of 3 gives neighbouring records different ones. With offset 5 the invocation starts at 5,
// node 0 at 72 + 0 and node 1 at 120 + 3.
std::size_t HostCall::RecordStart(std::size_t slot) const {
  const std::size_t within = (offset_ + 3 * slot) % 8;
  return slot == 0 ? within : kInvocationSlot + (slot - 1) * kNodeSlot + within;
}

unsigned char* HostCall::Record(std::size_t slot) { return arena_.data() + RecordStart(slot); }

const unsigned char* HostCall::Record(std::size_t slot) const { return arena_.data() + RecordStart(slot); }

// Names the record byte, or the host byte between records, at a position
// of the arena.
std::string HostCall::Place(std::size_t arenaByte) const {
  // Inverts RecordStart: with offset 5, arena byte 130 falls in slot 1 + 58 / 48 = 2, whose record
  // starts at 123, so it is byte 7 of argument node 1.
  const std::size_t slot = arenaByte < kInvocationSlot ? 0 : 1 + (arenaByte - kInvocationSlot) / kNodeSlot;
  const std::size_t start = RecordStart(slot);
  const std::size_t length = slot == 0 ? kInvocationLength : kNodeLength;
  const std::string record = slot == 0 ? "invocation" : "argument node " + std::to_string(slot - 1);
  if (arenaByte >= start && arenaByte < start + length) {
    return record + " byte " + std::to_string(arenaByte - start);
  }
  return "host byte " + std::to_string(arenaByte) + " of the arena, outside the records (near the " + record +
         ")";
}

void HostCall::AddValue(uint64_t value) {
  if (nodeCount_ == nodeCapacity_) {
    throw std::length_error("more argument nodes than the records have room for");
  }
  unsigned char* node = Record(nodeCount_ + 1);
  StoreAt<const void*>(node, kArgumentNext, nullptr);
  StoreAt(node, kArgumentValue, value);
  // Node i lives in slot i + 1, so slot nodeCount_ is the record before the new one: the
  // invocation for the first argument, the last node after that. The new node already ends the
  // list when it is linked.
  StoreAt<const void*>(Record(nodeCount_), nodeCount_ == 0 ? kInvocationFirstArgument : kArgumentNext, node);
  ++nodeCount_;
}

void HostCall::AddStoredText(std::u16string stored) {
  // The block holds exactly the stored units, so a sanitizer can see a read past them. Each text
  // has its own allocation, and its address in the node stays valid when texts_ grows.
  texts_.emplace_back(new char16_t[stored.size()]);
  std::copy(stored.begin(), stored.end(), texts_.back().get());
  textCopies_.push_back(std::move(stored));
  AddValue(reinterpret_cast<uintptr_t>(texts_.back().get()));
}

void HostCall::AddText(std::u16string_view text) {
  std::u16string stored(text);
  stored += u'\0';
  if (placement_ == TextPlacement::DigitsBehind) {
    stored += kDigitsBehind;
    stored += u'\0';
  }
  AddStoredText(std::move(stored));
}

void HostCall::AddNullText() { AddValue(0); }

void HostCall::AddDateTime(int32_t dayNumber, int32_t secondsOfDay) {
  unsigned char value[8];
  // The two halves are placed at their own byte positions and loaded as one integer, so AddValue
  // stores the same bytes whatever the byte order.
  StoreAt(value, kValueDay, dayNumber);
  StoreAt(value, kValueSeconds, secondsOfDay);
  AddValue(LoadAt<uint64_t>(value, 0));
}

void HostCall::ProvideOutputBuffer() {
  output_.assign(kCanaryUnits, kCanary);
  output_.insert(output_.end(), kStringResultUnits, kUnwrittenUnit);
  output_.insert(output_.end(), kCanaryUnits, kCanary);
  // The pointer is taken only after the last insert, because growing output_ can move its units.
  // It occupies the result area, where a function with another result kind writes its value over
  // it.
  StoreAt<char16_t*>(Invocation(), kInvocationResultArea, output_.data() + kCanaryUnits);
}

void HostCall::ProvideNullOutputBuffer() { StoreAt<char16_t*>(Invocation(), kInvocationResultArea, nullptr); }

void HostCall::Snapshot() {
  // Taken after all the setup, so the host's own pointers and links do not count as changes.
  arenaBefore_.assign(arena_.data(), arena_.data() + arena_.length());
  outputBefore_ = output_;
}

int32_t HostCall::Call(uint32_t index) {
  Snapshot();
  return call_(index, Invocation());
}

int32_t HostCall::ResultInt32(std::size_t within) const {
  return LoadAt<int32_t>(Invocation(), kInvocationResultArea + within);
}

double HostCall::ResultNumber() const { return LoadAt<double>(Invocation(), kInvocationResultArea); }

std::vector<unsigned char> HostCall::ResultArea() const {
  const unsigned char* area = Record(0) + kInvocationResultArea;
  return {area, area + kResultAreaLength};
}

std::u16string HostCall::OutputText() const {
  bool terminated = false;
  return output_.empty() ? std::u16string()
                         : ReadText(output_.data() + kCanaryUnits, kStringResultUnits, terminated);
}

std::string HostCall::StrayWriteOf(uint32_t index) const {
  return StrayWrite(catalog::kResultBytes[index],
                    catalog::WritesText(index) ? OutputBuffer::kText : OutputBuffer::kUntouched);
}

std::string HostCall::StrayWrite(std::size_t resultBytes, OutputBuffer output) const {
  const bool textWritten = output == OutputBuffer::kText;
  if (arenaBefore_.empty()) {
    return "no call was made";
  }
  if (!arena_.GuardsIntact()) {
    return "the guard bytes around the records changed";
  }
  const unsigned char* after = arena_.data();
  const unsigned char* before = arenaBefore_.data();
  const std::size_t resultFirst = RecordStart(0) + kInvocationResultArea;
  // Only the bytes of this result kind are exempt. A 4-byte Date leaves the rest of the result
  // area under comparison, and a String, with 0 bytes, must leave even the output pointer as it
  // was.
  const std::size_t resultEnd = resultFirst + resultBytes;
  std::size_t change = FirstChange(after, before, 0, resultFirst);
  // FirstChange returns its end when nothing differs, so reaching resultFirst means the front is
  // unchanged and the search goes on behind the result.
  if (change == resultFirst) {
    change = FirstChange(after, before, resultEnd, arena_.length());
  }
  if (change != arena_.length()) {
    return Place(change) + " changed";
  }
  for (std::size_t t = 0; t < texts_.size(); ++t) {
    // The copies include the terminator and any digits behind it, so a write past the end of the
    // text is found too.
    if (!std::equal(textCopies_[t].begin(), textCopies_[t].end(), texts_[t].get())) {
      return "argument text " + std::to_string(t) + " changed";
    }
  }
  if (output_.empty()) {
    return textWritten ? "no output buffer was provided" : "";
  }
  const auto isCanary = [](char16_t unit) { return unit == kCanary; };
  if (!std::all_of(output_.begin(), output_.begin() + kCanaryUnits, isCanary) ||
      !std::all_of(output_.end() - kCanaryUnits, output_.end(), isCanary)) {
    return "a write outside the 511-unit output buffer";
  }
  if (!textWritten) {
    return output_ == outputBefore_ ? "" : "the output buffer changed";
  }
  const auto text = output_.begin() + kCanaryUnits;
  // The buffer was filled with a nonzero unit, so a function that wrote nothing, or left out the
  // terminator, ends up here.
  if (std::find(text, text + kStringResultUnits, char16_t{0}) == text + kStringResultUnits) {
    return "no terminator within the 511-unit output buffer";
  }
  return "";
}

// Reads at most limit units. Without a terminator among them it returns all of them and sets
// terminated to false.
std::u16string ReadText(const char16_t* text, std::size_t limit, bool& terminated) {
  const char16_t* end = std::find(text, text + limit, char16_t{0});
  terminated = end != text + limit;
  return {text, end};
}

} // namespace harness
