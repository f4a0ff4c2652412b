// The block readers of text_blocks.h: the terminator searches, the white
// space skip, the bounded copy and the layout readers, eight units to a
// vector. They need SSE2 alone, which every x86-64 processor has; the
// copy stores whole groups with AVX2 where the processor and the system
// have it. Their plain twins, one unit at a time, are in
// text_blocks_plain.cpp.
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
#include "fixed_fields.h"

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

// One bit per unit of the group, bit k for unit k, set for each terminator.
uint32_t TerminatorUnits(const Group& group) {
  const Group lanes = TerminatorLanes(group);
  const __m128i low = _mm_packs_epi16(lanes.blocks[0], lanes.blocks[1]);
  const __m128i high = _mm_packs_epi16(lanes.blocks[2], lanes.blocks[3]);
  return static_cast<uint32_t>(_mm_movemask_epi8(low)) | static_cast<uint32_t>(_mm_movemask_epi8(high)) << 16;
}

// Whether the group holds no terminator: TerminatorUnits(group) == 0 with
// one mask instead of two.
bool NoTerminator(const Group& group) {
  const Group lanes = TerminatorLanes(group);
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

// The one loader that reads past a terminator, as strlen implementations
// do (an overload below loads the same group in two 32-byte halves): it
// loads the aligned group at `aligned`, which GroupCursor takes only
// while the group holds a unit of the text that lies at or before its
// terminator (the contract of text_blocks.h). The sanitizers would report
// the bytes before the text and after the terminator as another object's,
// so they do not check this function; its callers get the loaded blocks,
// not the memory.
__attribute__((no_sanitize("address", "thread"))) Group LoadGroup(const __m128i* aligned) {
  return {{_mm_load_si128(aligned), _mm_load_si128(aligned + 1), _mm_load_si128(aligned + 2),
           _mm_load_si128(aligned + 3)}};
}

// --- Whole groups, copied ----------------------------------------------------
//
// A long copy spends its time on the groups that lie wholly before the
// terminator. Where the processor and the system have AVX2, each is loaded,
// tested and stored in two 32-byte halves (timed alone on 510 units: 18 ns
// against 29 in four blocks); the choice is made at the first such copy
// and kept.

// Copies the groups from `aligned` on while they hold no terminator, at
// most `groups` of them, to `out`; returns their number.
using WholeGroupCopy = std::size_t (*)(char16_t* out, const void* aligned, std::size_t groups);

std::size_t CopyWholeGroupsInBlocks(char16_t* out, const void* aligned, std::size_t groups) {
  const auto* blocks = static_cast<const __m128i*>(aligned);
  std::size_t copied = 0;
  for (; copied < groups; ++copied) {
    const Group group = LoadGroup(blocks + copied * kGroupBlocks);
    if (!NoTerminator(group)) {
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
__attribute__((no_sanitize("address", "thread"), target("avx2"))) WideGroup
LoadGroup(const __m256i* aligned) {
  return {{_mm256_load_si256(aligned), _mm256_load_si256(aligned + 1)}};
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
  // Only for a text at an even address (Readable).
  explicit GroupCursor(const char16_t* text)
      : skipped_((reinterpret_cast<std::uintptr_t>(text) % kGroupBytes) / sizeof(char16_t)),
        aligned_(reinterpret_cast<const __m128i*>(reinterpret_cast<std::uintptr_t>(text) -
                                                  skipped_ * sizeof(char16_t))) {
    assert(Readable(text));
  }

  // Units at an odd address straddle the groups, so such a text is not
  // read this way.
  static bool Readable(const char16_t* text) {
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
    const uint32_t terminators = TerminatorUnits(LoadGroup(aligned_)) >> skipped_;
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
    if (ended_ || skipped_ != 0 || groups == 0 || !NoTerminator(LoadGroup(aligned_))) {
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
  if (limit == 0 || !GroupCursor::Readable(text)) {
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
  if (!GroupCursor::Readable(text)) {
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
      out[0] = UnitAt(text, 0);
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
  if (!GroupCursor::Readable(text)) {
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
  out[copied] = 0;
  return copied;
}

namespace {

// The two layouts are read in loads of eight units, each taken less its
// pattern, then summed by weights in neighbouring lanes:
//
//   unit     0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18
//   text     Y Y Y Y / M M / D D  ?  h  h  :  m  m  :  s  s
//   load 0   [0 ........... 7]
//   load 8                   [8 .................. 15]
//   load 11                           [11 ................. 18]
//
// The whole layout takes the three loads, the date part (units 0 to 9) the
// first two.
//
// 1. Less the pattern: '0' is taken from every digit unit, so a digit
//    becomes 0 to 9. A unit that its load checks must then not exceed its
//    limit (a saturating subtraction of the limit leaves 0): 9 for a
//    digit. A separator of the whole layout may be anything but the
//    terminator: 1 is taken from it and its limit is 0xFFFE, which only
//    the terminator exceeds (0 - 1 wraps to 0xFFFF). A separator of the
//    date part less '/' must be 0. Each unit of the layout is checked by
//    the first load that holds it, the other units not at all.
// 2. Multiply-add (pmaddwd: 32-bit lane k is w[2k] v[2k] + w[2k+1] v[2k+1])
//    with the weights of the fields each load sums, the first digit of a
//    pair within its field 10 and the second 1, every other unit 0:
//      load 0   [YY (high pair), YY (low pair), 10 x M, M]
//      load 8   [DD, 0, 0, mm]  (the date part: [DD, 0, 0, 0])
//      load 11  [hh, 0, 0, ss]
// 3. The year is 100 x its high pair plus its low pair, the month the sum
//    of its two lanes:
//      [YY high, M tens, DD, 0] weighted 100, 1, 1, 1 (pmaddwd on the low
//      16-bit halves of the lanes, whose values are below 100, so that
//      their high halves are 0) plus [YY low, M ones, 0, hh] gives
//      [year, month, day, hours] (the date part: hours 0); the high lanes
//      of load 8 and load 11 give [minutes, seconds].

enum class Layout { kWhole, kDate };

// What a layout spans: its units, the fields it reads (the first ones of
// the fixed-field table) and the loads it takes.
struct LayoutShape {
  std::size_t units;
  std::size_t fields;
  std::size_t loads;
};
constexpr LayoutShape ShapeOf(Layout layout) {
  return layout == Layout::kWhole ? LayoutShape{kLayoutUnits, kFixedFieldCount, 3}
                                  : LayoutShape{kDateLayoutUnits, kHours, 2};
}

// A load of eight units at `start` and the fields it sums.
struct LayoutLoad {
  std::size_t start;
  std::array<FixedFieldIndex, 2> summed;
};
constexpr LayoutLoad kLayoutLoads[] = {{0, {kYear, kMonth}}, {8, {kDay, kMinutes}}, {11, {kHours, kSeconds}}};
static_assert(kLayoutLoads[2].start + kBlockUnits == kLayoutUnits, "the last load ends with the layout");
static_assert(kLayoutLoads[1].start + kBlockUnits >= kDateLayoutUnits, "two loads hold the date part");

// The units from the text's first one to the end of the layout's last load.
constexpr std::size_t LoadedUnits(Layout layout) {
  return kLayoutLoads[ShapeOf(layout).loads - 1].start + kBlockUnits;
}

// The field that holds unit `unit` of the layout, or kFixedFieldCount.
constexpr std::size_t FieldOfUnit(std::size_t unit) {
  for (std::size_t field = 0; field < kFixedFieldCount; ++field) {
    const auto start = static_cast<std::size_t>(kFixedFields[field].start);
    if (unit >= start && unit < start + static_cast<std::size_t>(kFixedFields[field].length)) {
      return field;
    }
  }
  return kFixedFieldCount;
}

// Each unit less its pattern unit must not exceed its limit; a unit that
// may be anything has the limit kAny. The units a load holds past the
// layout's end (`kept` 0) are cleared first: none of them can change a
// result, and cleared, none can seem to, to a checker that follows
// undefined bytes through the multiply-add.
struct LanePattern {
  std::array<uint16_t, kBlockUnits> units;
  std::array<uint16_t, kBlockUnits> limits;
  std::array<uint16_t, kBlockUnits> kept;
  bool pastTheEnd;
};
constexpr uint16_t kAny = 0xFFFF;
constexpr uint16_t kNotTheTerminator = 0xFFFE;

constexpr LanePattern PatternOf(Layout layout, std::size_t load) {
  const LayoutShape shape = ShapeOf(layout);
  const std::size_t firstChecked = load == 0 ? 0 : kLayoutLoads[load - 1].start + kBlockUnits;
  LanePattern pattern{};
  for (std::size_t lane = 0; lane < kBlockUnits; ++lane) {
    const std::size_t unit = kLayoutLoads[load].start + lane;
    const bool checked = unit >= firstChecked && unit < shape.units;
    pattern.kept[lane] = unit < shape.units ? kAny : 0;
    pattern.pastTheEnd |= unit >= shape.units;
    if (FieldOfUnit(unit) < shape.fields) {
      pattern.units[lane] = u'0';
      pattern.limits[lane] = checked ? 9 : kAny;
    } else if (checked && layout == Layout::kWhole) {
      pattern.units[lane] = 1;
      pattern.limits[lane] = kNotTheTerminator;
    } else if (checked) {
      pattern.units[lane] = kDateSeparator;
      pattern.limits[lane] = 0;
    } else {
      pattern.units[lane] = 0;
      pattern.limits[lane] = kAny;
    }
  }
  return pattern;
}

// The multiply-add weights of a load: for the units of the fields it sums
// and the layout reads, 10 for the first digit of a pair counted from the
// field's end and 1 for the second, so that each 32-bit lane holds one or
// two digits of one field.
constexpr std::array<int16_t, kBlockUnits> WeightsOf(Layout layout, std::size_t load) {
  std::array<int16_t, kBlockUnits> weights{};
  for (std::size_t lane = 0; lane < kBlockUnits; ++lane) {
    const std::size_t unit = kLayoutLoads[load].start + lane;
    const std::size_t field = FieldOfUnit(unit);
    for (FixedFieldIndex summed : kLayoutLoads[load].summed) {
      if (field == static_cast<std::size_t>(summed) && field < ShapeOf(layout).fields) {
        const auto end = static_cast<std::size_t>(kFixedFields[field].start + kFixedFields[field].length);
        weights[lane] = (end - 1 - unit) % 2 == 1 ? 10 : 1;
      }
    }
  }
  return weights;
}

// Whether the 32-bit lane `lane` of load `load` sums units of `field` and
// no other's, as step 3 takes it.
constexpr bool LaneHolds(Layout layout, std::size_t load, std::size_t lane, FixedFieldIndex field) {
  const std::array<int16_t, kBlockUnits> weights = WeightsOf(layout, load);
  bool holds = false;
  for (std::size_t unit = 2 * lane; unit < 2 * lane + 2; ++unit) {
    if (weights[unit] != 0) {
      if (FieldOfUnit(kLayoutLoads[load].start + unit) != static_cast<std::size_t>(field)) {
        return false;
      }
      holds = true;
    }
  }
  return holds;
}

// Whether no 32-bit lane of `load` sums any unit.
constexpr bool LaneEmpty(Layout layout, std::size_t load, std::size_t lane) {
  const std::array<int16_t, kBlockUnits> weights = WeightsOf(layout, load);
  return weights[2 * lane] == 0 && weights[2 * lane + 1] == 0;
}

// Step 3 takes the lanes as the diagram shows; a field moved elsewhere
// fails here rather than giving wrong values.
constexpr bool LoadZeroHoldsYearAndMonth(Layout layout) {
  return LaneHolds(layout, 0, 0, kYear) && LaneHolds(layout, 0, 1, kYear) &&
         LaneHolds(layout, 0, 2, kMonth) && LaneHolds(layout, 0, 3, kMonth);
}
static_assert(LoadZeroHoldsYearAndMonth(Layout::kWhole) && LoadZeroHoldsYearAndMonth(Layout::kDate),
              "load 0: the year's pairs, then the month's digits");
static_assert(LaneHolds(Layout::kWhole, 1, 0, kDay) && LaneEmpty(Layout::kWhole, 1, 1) &&
                  LaneEmpty(Layout::kWhole, 1, 2) && LaneHolds(Layout::kWhole, 1, 3, kMinutes),
              "load 8: the day, then the minutes in its high lane");
static_assert(LaneHolds(Layout::kDate, 1, 0, kDay) && LaneEmpty(Layout::kDate, 1, 1) &&
                  LaneEmpty(Layout::kDate, 1, 2) && LaneEmpty(Layout::kDate, 1, 3),
              "load 8 of the date part: the day alone");
static_assert(LaneHolds(Layout::kWhole, 2, 0, kHours) && LaneEmpty(Layout::kWhole, 2, 1) &&
                  LaneEmpty(Layout::kWhole, 2, 2) && LaneHolds(Layout::kWhole, 2, 3, kSeconds),
              "load 11: the hours, then the seconds in its high lane");
static_assert(kFixedFields[kYear].length == 4, "the year's high pair is weighted 100");

// The patterns and weights of each layout's loads, indexed by the layout
// and the load.
template <typename Row, std::size_t... Load>
constexpr std::array<std::array<Row, 3>, 2> ForEachLoad(Row (*of)(Layout, std::size_t),
                                                        std::index_sequence<Load...>) {
  return {{{of(Layout::kWhole, Load)...}, {of(Layout::kDate, Load)...}}};
}
constexpr auto kPatterns = ForEachLoad(PatternOf, std::make_index_sequence<3>());
constexpr auto kWeights = ForEachLoad(WeightsOf, std::make_index_sequence<3>());
// Step 3's weights on the low 16-bit halves of [YY high, M tens, DD, 0].
constexpr std::array<int16_t, kBlockUnits> kHundredsWeights = {100, 0, 1, 0, 1, 0, 1, 0};

template <typename T> __m128i Lanes(const std::array<T, kBlockUnits>& values) {
  static_assert(sizeof values == sizeof(__m128i), "one vector");
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(values.data()));
}

// Whether every byte of the layout's loads lies in the page that holds the
// text's first byte.
bool LoadsStayInPage(const char16_t* text, Layout layout) {
  return reinterpret_cast<std::uintptr_t>(text) % kPageBytes <=
         kPageBytes - LoadedUnits(layout) * sizeof(char16_t);
}

// The one load besides LoadGroup that may read past a terminator: eight
// units of a layout, taken only when LoadsStayInPage (the contract of
// text_blocks.h). As for LoadGroup, the sanitizers do not check it.
__attribute__((no_sanitize("address", "thread"))) __m128i LoadInPage(const char16_t* units) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
}

// The units of load `load` less their pattern; lanes beyond their limits
// leave bits in `excess`.
template <Layout kLayout> __m128i LessPattern(const char16_t* text, std::size_t load, __m128i& excess) {
  const LanePattern& pattern = kPatterns[static_cast<std::size_t>(kLayout)][load];
  __m128i values = _mm_sub_epi16(LoadInPage(text + kLayoutLoads[load].start), Lanes(pattern.units));
  if (pattern.pastTheEnd) {
    values = _mm_and_si128(values, Lanes(pattern.kept));
  }
  excess = _mm_or_si128(excess, _mm_subs_epu16(values, Lanes(pattern.limits)));
  return values;
}

// Lane order of two vectors for _mm_shuffle_ps: lanes 0 and 1 of the
// result from the first vector, 2 and 3 from the second.
template <int kFirst0, int kFirst1, int kSecond2, int kSecond3> __m128i Pick(__m128i first, __m128i second) {
  return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(first), _mm_castsi128_ps(second),
                                         _MM_SHUFFLE(kSecond3, kSecond2, kFirst1, kFirst0)));
}

// The fields read by the loads of a layout: [year, month, day, hours] and,
// in the high half, [minutes, seconds].
struct LayoutLanes {
  __m128i date;
  __m128i time;
};

// Steps 1 to 3 for a text whose loads stay in the page: false when a unit
// exceeds its limit.
template <Layout kLayout> bool ReadLayoutLanes(const char16_t* text, LayoutLanes& lanes) {
  constexpr auto kIndex = static_cast<std::size_t>(kLayout);
  __m128i excess = _mm_setzero_si128();
  const __m128i yearMonth = LessPattern<kLayout>(text, 0, excess);
  const __m128i dayMinutes = LessPattern<kLayout>(text, 1, excess);
  __m128i hoursSeconds = _mm_setzero_si128();
  if constexpr (ShapeOf(kLayout).loads == 3) {
    hoursSeconds = LessPattern<kLayout>(text, 2, excess);
  }
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(excess, _mm_setzero_si128())) != static_cast<int>(kAllUnits)) {
    return false;
  }
  // Step 2: [YY high, YY low, 10 x M tens, M ones], [DD, 0, 0, mm] and
  // [hh, 0, 0, ss].
  const __m128i date = _mm_madd_epi16(yearMonth, Lanes(kWeights[kIndex][0]));
  const __m128i day = _mm_madd_epi16(dayMinutes, Lanes(kWeights[kIndex][1]));
  const __m128i hours = _mm_madd_epi16(hoursSeconds, Lanes(kWeights[kIndex][2]));
  // Step 3: [100 x YY high, 10 x M tens, DD, 0] + [YY low, M ones, 0, hh]
  const __m128i hundreds = _mm_madd_epi16(Pick<0, 2, 0, 1>(date, day), Lanes(kHundredsWeights));
  lanes = {_mm_add_epi32(hundreds, Pick<1, 3, 1, 0>(date, hours)), _mm_unpackhi_epi32(day, hours)};
  return true;
}

// 32-bit lane kLane of `lanes`.
template <int kLane> int32_t LaneValue(__m128i lanes) {
  return _mm_cvtsi128_si32(_mm_shuffle_epi32(lanes, kLane));
}

// The fields a layout reads, taken from its lanes.
void TakeFields(const LayoutLanes& lanes, LayoutFields& fields) {
  fields = {LaneValue<0>(lanes.date), LaneValue<1>(lanes.date), LaneValue<2>(lanes.date),
            LaneValue<3>(lanes.date), LaneValue<2>(lanes.time), LaneValue<3>(lanes.time)};
}
void TakeFields(const LayoutLanes& lanes, DateLayoutFields& fields) {
  fields = {LaneValue<0>(lanes.date), LaneValue<1>(lanes.date), LaneValue<2>(lanes.date)};
}

// A layout read in its loads where they stay in the page, else by its
// plain form.
template <Layout kLayout, typename Fields>
bool ReadLayout(const char16_t* text, Fields& fields, bool (*readPlainly)(const char16_t*, Fields&)) {
  if (!LoadsStayInPage(text, kLayout)) {
    return readPlainly(text, fields);
  }
  LayoutLanes lanes;
  if (!ReadLayoutLanes<kLayout>(text, lanes)) {
    return false;
  }
  TakeFields(lanes, fields);
  return true;
}

} // namespace

bool ReadWholeLayout(const char16_t* text, LayoutFields& fields) {
  return ReadLayout<Layout::kWhole>(text, fields, plain::ReadWholeLayout);
}

bool ReadDateLayout(const char16_t* text, DateLayoutFields& fields) {
  return ReadLayout<Layout::kDate>(text, fields, plain::ReadDateLayout);
}

} // namespace dts
