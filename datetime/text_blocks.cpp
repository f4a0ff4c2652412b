// The block readers of text_blocks.h: the terminator searches, the white
// space skip and the bounded copy, eight units to a vector. They need SSE2
// alone, which every x86-64 processor has; the copy stores whole groups
// with AVX2 where the processor and the system have it. Their plain twins,
// one unit at a time, are in text_blocks_plain.cpp.
#include "text_blocks.h"

#include <cpuid.h>
#include <emmintrin.h>
#include <immintrin.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cstring>
#include <utility>

#include "copy_choice.h"
#include "over_reads.h"

namespace dts {

namespace {

__m128i LoadUnits(const char16_t* units) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(units)); }
void StoreUnits(char16_t* out, __m128i units) { _mm_storeu_si128(reinterpret_cast<__m128i*>(out), units); }

// The index of the first unit whose bits are set in a byte mask of
// _mm_movemask_epi8 (two bits per unit); the mask is not 0.
std::size_t FirstMarkedUnit(uint64_t mask) { return static_cast<std::size_t>(__builtin_ctzll(mask)) / 2; }

// The blocks of an aligned group of units.
struct Group {
  __m128i blocks[kGroupBlocks];
};

// The group's blocks compared with the terminator: all ones in each lane
// that holds one.
Group TerminatorLanes(const Group& group) {
  const __m128i zero = _mm_setzero_si128();
  return {{_mm_cmpeq_epi16(group.blocks[0], zero), _mm_cmpeq_epi16(group.blocks[1], zero),
           _mm_cmpeq_epi16(group.blocks[2], zero), _mm_cmpeq_epi16(group.blocks[3], zero)}};
}

// One bit per unit of a group, bit k for unit k, set for each terminator,
// from the group's terminator lanes.
uint32_t TerminatorUnits(const Group& lanes) {
  const __m128i low = _mm_packs_epi16(lanes.blocks[0], lanes.blocks[1]);
  const __m128i high = _mm_packs_epi16(lanes.blocks[2], lanes.blocks[3]);
  return static_cast<uint32_t>(_mm_movemask_epi8(low)) | static_cast<uint32_t>(_mm_movemask_epi8(high)) << 16;
}

// Whether a group holds no terminator, from its terminator lanes:
// TerminatorUnits(lanes) == 0 with one mask instead of two.
bool NoTerminator(const Group& lanes) {
  const __m128i any = _mm_or_si128(_mm_or_si128(lanes.blocks[0], lanes.blocks[1]),
                                   _mm_or_si128(lanes.blocks[2], lanes.blocks[3]));
  return _mm_movemask_epi8(any) == 0;
}

// The mask bits for the scan white-space units among eight: space, or a
// unit from tab (9) to carriage return (13).
uint32_t SpaceUnits(__m128i units) {
  const __m128i space = _mm_cmpeq_epi16(units, _mm_set1_epi16(u' '));
  const __m128i fromTab = _mm_sub_epi16(units, _mm_set1_epi16(u'\t'));
  const __m128i control =
      _mm_cmpeq_epi16(_mm_subs_epu16(fromTab, _mm_set1_epi16(u'\r' - u'\t')), _mm_setzero_si128());
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(space, control)));
}

constexpr uint32_t kAllUnits = 0xFFFF;

// The block readers' reads that may pass a terminator, by the loads of
// over_reads.h: the aligned group at `aligned`, which GroupCursor takes
// only while the group holds a unit of the text that lies at or before its
// terminator (the contract of text_blocks.h), loaded (an overload below
// loads it in two 32-byte halves) or compared with the terminator as it is
// read.
Group LoadGroup(const __m128i* aligned) {
  return {{LoadBlockOfGroup(aligned), LoadBlockOfGroup(aligned + 1), LoadBlockOfGroup(aligned + 2),
           LoadBlockOfGroup(aligned + 3)}};
}
Group GroupTerminatorLanes(const __m128i* aligned) {
  return {{BlockTerminatorLanes(aligned), BlockTerminatorLanes(aligned + 1),
           BlockTerminatorLanes(aligned + 2), BlockTerminatorLanes(aligned + 3)}};
}

// --- Whole groups, copied ----------------------------------------------------
//
// A long copy spends its time on the groups that lie wholly before the
// terminator. Where the processor and the system have AVX2, each is loaded,
// tested and stored in two 32-byte halves instead of four blocks; the
// choice is made at the first such copy and kept.

// Copies the groups from `aligned` on while they hold no terminator, at
// most `groups` of them, to `out`; returns their number.
using WholeGroupCopy = std::size_t (*)(char16_t* out, const void* aligned, std::size_t groups);

std::size_t CopyWholeGroupsInBlocks(char16_t* out, const void* aligned, std::size_t groups) {
  const auto* blocks = static_cast<const __m128i*>(aligned);
  std::size_t copied = 0;
  for (; copied < groups; ++copied) {
    const Group group = LoadGroup(blocks + copied * kGroupBlocks);
    if (!NoTerminator(TerminatorLanes(group))) {
      break;
    }
    for (std::size_t block = 0; block < kGroupBlocks; ++block) {
      StoreUnits(out + copied * kGroupUnits + block * kBlockUnits, group.blocks[block]);
    }
  }
  return copied;
}

// An aligned group in two 32-byte halves.
struct WideGroup {
  __m256i halves[2];
};

// LoadGroup's load in two halves, under the same contract.
__attribute__((target("avx2"))) WideGroup LoadGroup(const __m256i* aligned) {
  return {{LoadHalfOfGroup(aligned), LoadHalfOfGroup(aligned + 1)}};
}

__attribute__((target("avx2"))) std::size_t CopyWholeGroupsInHalves(char16_t* out, const void* aligned,
                                                                    std::size_t groups) {
  const auto* wide = static_cast<const __m256i*>(aligned);
  const __m256i zero = _mm256_setzero_si256();
  std::size_t copied = 0;
  for (; copied < groups; ++copied) {
    const WideGroup group = LoadGroup(wide + 2 * copied);
    const __m256i terminators =
        _mm256_or_si256(_mm256_cmpeq_epi16(group.halves[0], zero), _mm256_cmpeq_epi16(group.halves[1], zero));
    if (_mm256_testz_si256(terminators, terminators) == 0) {
      break;
    }
    auto* halves = reinterpret_cast<__m256i*>(out + copied * kGroupUnits);
    _mm256_storeu_si256(halves, group.halves[0]);
    _mm256_storeu_si256(halves + 1, group.halves[1]);
  }
  return copied;
}

} // namespace

VectorSupport ReportedVectorSupport() {
  VectorSupport support{0, 0, 0};
  unsigned eax = 0;
  unsigned ebx = 0;
  unsigned ecx = 0;
  unsigned edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) {
    return support;
  }
  support.features = ecx;
  // XGETBV faults unless OSXSAVE is set.
  if ((ecx & bit_OSXSAVE) != 0) {
    unsigned high = 0;
    __asm__ volatile("xgetbv" : "=a"(support.savedStates), "=d"(high) : "c"(0));
  }
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) != 0) {
    support.extendedFeatures = ebx;
  }
  return support;
}

// AVX2 needs the processor's feature and the system's saving of the
// 32-byte registers (XCR0 bits 1 and 2, readable once OSXSAVE is set).
bool AllowsHalves(const VectorSupport& support) {
  constexpr uint32_t kVectorStates = 0x6; // SSE and AVX register state
  return (support.features & bit_OSXSAVE) != 0 && (support.features & bit_AVX) != 0 &&
         (support.savedStates & kVectorStates) == kVectorStates && (support.extendedFeatures & bit_AVX2) != 0;
}

namespace {

// A build without wide loads never takes them.
bool HasWideLoads() {
#if defined(DTSTRING_WITHOUT_WIDE_LOADS)
  return false;
#else
  return AllowsHalves(ReportedVectorSupport());
#endif
}

std::size_t ChooseWholeGroupCopy(char16_t* out, const void* aligned, std::size_t groups);

// The copy in use, first the one that chooses. Threads that meet it at
// once each make the same choice, so the stores race to one value, and
// nothing waits.
std::atomic<WholeGroupCopy> ChosenWholeGroupCopy{ChooseWholeGroupCopy};

// The copy that the processor and the system allow, kept for every later
// copy.
WholeGroupCopy ChooseCopy() {
  const WholeGroupCopy copy = HasWideLoads() ? CopyWholeGroupsInHalves : CopyWholeGroupsInBlocks;
  ChosenWholeGroupCopy.store(copy, std::memory_order_relaxed);
  return copy;
}

std::size_t ChooseWholeGroupCopy(char16_t* out, const void* aligned, std::size_t groups) {
  return ChooseCopy()(out, aligned, groups);
}

} // namespace

bool CopiesInHalves() {
  const WholeGroupCopy copy = ChosenWholeGroupCopy.load(std::memory_order_relaxed);
  return (copy == ChooseWholeGroupCopy ? ChooseCopy() : copy) == CopyWholeGroupsInHalves;
}

namespace {

// The groups of a text from the one that holds its first unit on: each
// step loads one and tells how many of the text's units it holds before a
// terminator. Once a step has found the terminator the cursor has ended
// and loads nothing more, so no group after the terminator's is read.
class GroupCursor {
public:
  // Only for a text at an even address.
  explicit GroupCursor(const char16_t* text)
      : skipped_((reinterpret_cast<std::uintptr_t>(text) % kGroupBytes) / sizeof(char16_t)),
        aligned_(reinterpret_cast<const __m128i*>(reinterpret_cast<std::uintptr_t>(text) -
                                                  skipped_ * sizeof(char16_t))) {
    assert(AtEvenAddress(text));
  }

  // Units at an odd address straddle the groups, so such a text is not
  // read this way.
  static bool AtEvenAddress(const char16_t* text) {
    return reinterpret_cast<std::uintptr_t>(text) % sizeof(char16_t) == 0;
  }

  // The units of the text in the next group, and whether a terminator
  // follows them within it; after the end, no units and ended.
  struct Step {
    std::size_t units;
    bool ended;
  };

  Step Next() {
    if (ended_) {
      return {0, true};
    }
    Step step{kGroupUnits - skipped_, false};
    const uint32_t terminators = TerminatorUnits(GroupTerminatorLanes(aligned_)) >> skipped_;
    if (terminators != 0) {
      step.units = static_cast<std::size_t>(__builtin_ctz(terminators));
      step.ended = ended_ = true;
    }
    skipped_ = 0;
    aligned_ += kGroupBlocks;
    return step;
  }

  // Copies the groups from the next one on while they lie wholly in the
  // text and hold no terminator, at most `groups` of them, and returns
  // their number; the group that stops the copy is left for Next.
  std::size_t CopyWhole(char16_t* out, std::size_t groups) {
    // A group that holds the terminator, as the second group of a short
    // text does, ends the copy before the call.
    if (ended_ || skipped_ != 0 || groups == 0 || !NoTerminator(GroupTerminatorLanes(aligned_))) {
      return 0;
    }
    return CopyWholeGroups(out, groups);
  }

private:
  // Out of line and marked cold, so that a short copy, such as the time
  // part of a layout, carries no call and saves no registers.
  [[gnu::noinline, gnu::cold]] std::size_t CopyWholeGroups(char16_t* out, std::size_t groups) {
    const std::size_t copied = ChosenWholeGroupCopy.load(std::memory_order_relaxed)(out, aligned_, groups);
    aligned_ += copied * kGroupBlocks;
    return copied;
  }

  std::size_t skipped_; // units of the next group before the text
  const __m128i* aligned_;
  bool ended_ = false;
};

} // namespace

std::size_t UnitsBeforeTerminator(const char16_t* text, std::size_t limit) {
  if (limit == 0 || !GroupCursor::AtEvenAddress(text)) {
    return plain::UnitsBeforeTerminator(text, limit);
  }
  GroupCursor cursor(text);
  std::size_t before = 0;
  for (;;) {
    const GroupCursor::Step step = cursor.Next();
    before += step.units;
    if (step.ended || before >= limit) {
      return std::min(before, limit);
    }
  }
}

// At most two steps: a text at an even address has units 0 to 31 in the
// group that holds its first unit and the one after it.
bool HoldsUnits(const char16_t* text, std::size_t count) {
  assert(count <= kGroupUnits);
  if (!GroupCursor::AtEvenAddress(text)) {
    return plain::HoldsUnits(text, count);
  }
  GroupCursor cursor(text);
  const GroupCursor::Step first = cursor.Next();
  if (first.units >= count) {
    return true;
  }
  return !first.ended && cursor.Next().units >= count - first.units;
}

// Every unit looked at lies before the terminator: each chunk is measured
// first, and its units are then tested eight at a time. The chunks grow, so
// that a short run of white space costs one short measurement. Out of
// line: the scanner calls it only where white space comes, and each of its
// steps would otherwise carry a copy of the loop.
[[gnu::noinline]] const char16_t* SkipScanSpace(const char16_t* text) {
  std::size_t chunk = 2 * kBlockUnits;
  while (IsScanSpace(UnitAt(text, 0))) {
    const std::size_t readable = UnitsBeforeTerminator(text, chunk);
    std::size_t unit = 0;
    for (; unit + kBlockUnits <= readable; unit += kBlockUnits) {
      const uint32_t others = ~SpaceUnits(LoadUnits(text + unit)) & kAllUnits;
      if (others != 0) {
        return text + unit + FirstMarkedUnit(others);
      }
    }
    for (; unit < readable; ++unit) {
      if (!IsScanSpace(UnitAt(text, unit))) {
        return text + unit;
      }
    }
    text += readable;
    chunk = std::min<std::size_t>(2 * chunk, 1024);
  }
  return text;
}

namespace {

// Copies `count` units, at least one word's and at most two words' worth,
// as the word at the start and the word at the end, which may overlap.
template <typename Word> void CopyTwoWords(char16_t* out, const char16_t* text, std::size_t count) {
  constexpr std::size_t kWordUnits = sizeof(Word) / sizeof(char16_t);
  Word first;
  Word last;
  std::memcpy(&first, text, sizeof first);
  std::memcpy(&last, text + count - kWordUnits, sizeof last);
  std::memcpy(out, &first, sizeof first);
  std::memcpy(out + count - kWordUnits, &last, sizeof last);
}

// Copies `count` units that lie before the terminator, eight at a time; the
// last block overlaps the one before it, so that no unit past them is
// written. Fewer than eight go as two overlapping words of four or two
// units, so that the short time parts take one branch of a few.
void CopyKnownUnits(char16_t* out, const char16_t* text, std::size_t count) {
  assert(count <= kGroupUnits);
  if (count < kBlockUnits) {
    if (count >= 4) {
      CopyTwoWords<uint64_t>(out, text, count);
    } else if (count >= 2) {
      CopyTwoWords<uint32_t>(out, text, count);
    } else if (count == 1) {
      StoreUnitAt(out, 0, UnitAt(text, 0));
    }
    return;
  }
  for (std::size_t unit = 0; unit + kBlockUnits < count; unit += kBlockUnits) {
    StoreUnits(out + unit, LoadUnits(text + unit));
  }
  StoreUnits(out + count - kBlockUnits, LoadUnits(text + count - kBlockUnits));
}

} // namespace

// One pass over the groups: while the limit allows, the groups that hold
// 32 units of the text and no terminator are stored as loaded, in a loop
// that tests only for a terminator; the units of the other groups are
// copied from the text once Next has counted them.
std::size_t CopyTextPrefix(char16_t* out, const char16_t* text, std::size_t limit) {
  if (!GroupCursor::AtEvenAddress(text)) {
    return plain::CopyTextPrefix(out, text, limit);
  }
  GroupCursor cursor(text);
  std::size_t copied = 0;
  while (copied < limit) {
    copied += kGroupUnits * cursor.CopyWhole(out + copied, (limit - copied) / kGroupUnits);
    if (copied == limit) {
      break;
    }
    const GroupCursor::Step step = cursor.Next();
    const std::size_t units = std::min(step.units, limit - copied);
    CopyKnownUnits(out + copied, text + copied, units);
    copied += units;
    if (step.ended) {
      break;
    }
  }
  StoreUnitAt(out, copied, 0);
  return copied;
}

} // namespace dts
