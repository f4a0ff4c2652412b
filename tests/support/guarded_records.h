// Host records for one formula call, laid out byte by byte as a report
// engine lays them out: the invocation and its argument nodes at chosen
// offsets past an 8-byte boundary inside one arena whose every byte starts
// out holding a pattern, guard bytes around the arena, each text in a heap
// block of its own and a String output buffer of 511 units between
// canaries. After a call the harness tells which host bytes changed.
//
// It knows the records only by their byte offsets and reaches the library
// through a function of UF12CallFunction's signature, so it serves the
// loaded library and the statically linked core alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "printable_text.h"
#include "record_layout.h"

namespace harness {

using CallFunction = int32_t (*)(uint32_t index, void* invocation);

// What a call may leave in the host's output buffer: nothing changed, or a
// terminated text.
enum class OutputBuffer : bool { kUntouched, kText };

// A record of `length` bytes that starts `offset` bytes past an 8-byte
// boundary, with guard bytes before and after it. Every byte starts out
// holding a pattern that varies from byte to byte, so that a shifted or
// misplaced write shows.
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

// Where a String argument's text lies.
enum class TextPlacement {
  // A heap block of exactly the text and its terminator, so that a
  // sanitizer reports any read past the terminator.
  Exact,
  // The terminator followed by digits, so that a read past it picks up a
  // value in any build.
  DigitsBehind,
};

class HostCall {
public:
  // The invocation starts `offset` bytes past an 8-byte boundary; node i at
  // offset + 3 × (i + 1), modulo 8, so that neighbours differ in alignment.
  // There is room for `nodeCapacity` nodes.
  HostCall(CallFunction call, std::size_t offset, TextPlacement placement = TextPlacement::Exact,
           std::size_t nodeCapacity = 4);

  void* Invocation() { return Record(0); }
  const void* Invocation() const { return Record(0); }
  const void* Node(std::size_t index) const { return Record(index + 1); }
  std::size_t NodeCount() const { return nodeCount_; }

  // Each appends an argument node, linked from the invocation or from the
  // node before it.
  void AddText(std::u16string_view text);
  void AddNullText();
  void AddDateTime(int32_t dayNumber, int32_t secondsOfDay);
  // The node's 8-byte value area holds `value`.
  void AddValue(uint64_t value);

  // Places the address of a fresh output buffer in the result area.
  void ProvideOutputBuffer();
  // A host that forgot its output buffer: a null address in the result area.
  void ProvideNullOutputBuffer();

  // Calls function `index`, remembering every host byte beforehand.
  int32_t Call(uint32_t index);
  // Runs `routine` on the invocation, remembering every host byte beforehand.
  template <typename Routine> int32_t Run(Routine routine) {
    Snapshot();
    return routine(Invocation());
  }

  int32_t ResultInt32(std::size_t within) const;
  double ResultNumber() const;
  std::vector<unsigned char> ResultArea() const;
  // The output buffer's text up to its terminator (all 511 units if none).
  std::u16string OutputText() const;

  // The first host byte or unit the last call changed, told in words, or
  // the empty string when there is none. Only the first `resultBytes` bytes
  // of the result area may change and, with OutputBuffer::kText, the output
  // buffer within its 511 units, which must then hold a terminator.
  std::string StrayWrite(std::size_t resultBytes, OutputBuffer output) const;
  // The same for a call of catalog function `index`: its result alone.
  std::string StrayWriteOf(uint32_t index) const;

private:
  unsigned char* Record(std::size_t slot);
  const unsigned char* Record(std::size_t slot) const;
  std::size_t RecordStart(std::size_t slot) const;
  std::string Place(std::size_t arenaByte) const;
  void AddStoredText(std::u16string stored);
  void Snapshot();

  CallFunction call_;
  std::size_t offset_;
  TextPlacement placement_;
  std::size_t nodeCapacity_;
  std::size_t nodeCount_ = 0;
  GuardedRecord arena_; // the invocation, then the nodes in order
  std::vector<unsigned char> arenaBefore_;
  std::vector<std::unique_ptr<char16_t[]>> texts_;
  std::vector<std::u16string> textCopies_; // each block's units, terminators included
  std::vector<char16_t> output_;           // canaries, 511 units, canaries
  std::vector<char16_t> outputBefore_;
};

// Reads a text the library handed out, looking at no more than `limit`
// units; `terminated` tells whether a terminator came within them.
std::u16string ReadText(const char16_t* text, std::size_t limit, bool& terminated);

} // namespace harness
