#include "text_blocks.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "text_scan.h"

namespace dts {

namespace {

constexpr std::size_t kBlockUnits = 8;
constexpr std::size_t kGroupBytes = 64;
constexpr std::size_t kGroupUnits = kGroupBytes / sizeof(char16_t);

__m128i LoadUnits(const char16_t* units) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(units)); }
void StoreUnits(char16_t* out, __m128i units) { _mm_storeu_si128(reinterpret_cast<__m128i*>(out), units); }

// The index of the first unit whose bits are set in a byte mask of
// _mm_movemask_epi8 (two bits per unit); the mask is not 0.
std::size_t FirstMarkedUnit(uint64_t mask) { return static_cast<std::size_t>(__builtin_ctzll(mask)) / 2; }

// The four blocks of a 64-byte aligned group of units.
struct Group {
  __m128i blocks[4];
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

// The one function that reads past a terminator, as strlen implementations
// do: it loads the aligned 64-byte group at `aligned`, which its callers
// take only while the group holds a unit of the text that lies before or
// on its terminator. An aligned group never crosses a page boundary, so it
// lies in a page that holds that unit. The bytes before the text and those
// after its terminator decide nothing. The sanitizers would report those
// bytes as another object's, so they do not check this function; its
// callers get the loaded blocks, not the memory.
__attribute__((no_sanitize("address", "thread"))) Group LoadGroup(const __m128i* aligned) {
  return {{_mm_load_si128(aligned), _mm_load_si128(aligned + 1), _mm_load_si128(aligned + 2),
           _mm_load_si128(aligned + 3)}};
}

// The groups of a text from the one that holds its first unit on: each
// step loads one and tells how many of the text's units it holds before a
// terminator. Units at an odd address straddle the groups, so such a text
// is not read this way.
class GroupCursor {
public:
  explicit GroupCursor(const char16_t* text)
      : skipped_((reinterpret_cast<std::uintptr_t>(text) % kGroupBytes) / sizeof(char16_t)),
        aligned_(reinterpret_cast<const __m128i*>(reinterpret_cast<std::uintptr_t>(text) -
                                                  skipped_ * sizeof(char16_t))) {}

  static bool Readable(const char16_t* text) {
    return reinterpret_cast<std::uintptr_t>(text) % sizeof(char16_t) == 0;
  }

  // The units of the text in the next group, and whether a terminator
  // follows them within it.
  struct Step {
    std::size_t units;
    bool ended;
  };

  Step Next() {
    Step step{kGroupUnits - skipped_, false};
    const uint32_t terminators = TerminatorUnits(LoadGroup(aligned_)) >> skipped_;
    if (terminators != 0) {
      step.units = static_cast<std::size_t>(__builtin_ctz(terminators));
      step.ended = true;
    }
    skipped_ = 0;
    aligned_ += 4;
    return step;
  }

  // Takes the next group when it lies wholly in the text and holds no
  // terminator; otherwise leaves it for Next.
  bool NextWhole(Group& group) {
    if (skipped_ != 0) {
      return false;
    }
    group = LoadGroup(aligned_);
    if (!NoTerminator(group)) {
      return false;
    }
    aligned_ += 4;
    return true;
  }

private:
  std::size_t skipped_; // units of the next group before the text
  const __m128i* aligned_;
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

// One pass over the groups: while the limit allows, each group that holds
// 32 units of the text and no terminator is stored as loaded, in a loop
// that tests only for a terminator; the units of the other groups are
// copied from the text once Next has counted them.
std::size_t CopyTextPrefix(char16_t* out, const char16_t* text, std::size_t limit) {
  if (!GroupCursor::Readable(text)) {
    return plain::CopyTextPrefix(out, text, limit);
  }
  GroupCursor cursor(text);
  std::size_t copied = 0;
  while (copied < limit) {
    Group group;
    while (limit - copied >= kGroupUnits && cursor.NextWhole(group)) {
      for (std::size_t block = 0; block < 4; ++block) {
        StoreUnits(out + copied + block * kBlockUnits, group.blocks[block]);
      }
      copied += kGroupUnits;
    }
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

// The layout is read in three loads of eight units, at 0, 8 and 11.
constexpr std::size_t kSecondLoad = 8;
constexpr std::size_t kThirdLoad = 11;

// Each unit less its pattern unit must not exceed its limit: 9 for a digit
// ('0' to '9'), all ones for a unit that may be anything (the separators,
// and the units another load covers).
struct LanePattern {
  uint16_t units[8];
  uint16_t limits[8];
};
constexpr uint16_t kAny = 0xFFFF;
constexpr LanePattern kUnits0To7 = {{'0', '0', '0', '0', 0, '0', '0', 0}, {9, 9, 9, 9, kAny, 9, 9, kAny}};
constexpr LanePattern kUnits8To15 = {{'0', '0', 0, '0', '0', 0, '0', '0'}, {9, 9, kAny, 9, 9, kAny, 9, 9}};
constexpr LanePattern kUnits11To18 = {{'0', '0', 0, '0', '0', 0, '0', '0'},
                                      {kAny, kAny, kAny, kAny, kAny, kAny, 9, 9}};

template <typename T, std::size_t kLanes> __m128i Lanes(const T (&values)[kLanes]) {
  static_assert(sizeof values == sizeof(__m128i), "one vector");
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(values));
}

// The units less their pattern; lanes beyond their limits leave bits in
// `excess`.
__m128i LessPattern(__m128i units, const LanePattern& pattern, __m128i& excess) {
  const __m128i values = _mm_sub_epi16(units, Lanes(pattern.units));
  excess = _mm_or_si128(excess, _mm_subs_epu16(values, Lanes(pattern.limits)));
  return values;
}

bool NoExcess(__m128i zeroWhereWithin) {
  return static_cast<uint32_t>(_mm_movemask_epi8(zeroWhereWithin)) == kAllUnits;
}

// pmaddwd gives 32-bit lane k as w[2k] * v[2k] + w[2k+1] * v[2k+1].
// Units 0-7, "YYYY/MM/": the year's high and low pairs, 10 x the month's
// first digit and its second digit.
constexpr int16_t kYearMonthWeights[8] = {10, 1, 10, 1, 0, 10, 1, 0};
// Units 8-15, "DD?hh:mm": the day in lane 0 and the minutes in lane 3.
// Units 11-18, "hh:mm:ss": the hours in lane 0 and the seconds in lane 3.
constexpr int16_t kOuterPairWeights[8] = {10, 1, 0, 0, 0, 0, 10, 1};
// 32-bit lanes of values below 2^15 times 100, 1, 1, 1.
constexpr int16_t kHundredsWeights[8] = {100, 0, 1, 0, 1, 0, 1, 0};

// Lane order of two vectors for _mm_shuffle_ps: lanes 0 and 1 of the
// result from the first vector, 2 and 3 from the second.
template <int kFirst0, int kFirst1, int kSecond2, int kSecond3> __m128i Pick(__m128i first, __m128i second) {
  return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(first), _mm_castsi128_ps(second),
                                         _MM_SHUFFLE(kSecond3, kSecond2, kFirst1, kFirst0)));
}

static_assert(sizeof(LayoutFields) == 6 * sizeof(int32_t), "six fields, no padding");

// `date` holds year, month, day, hours; the high half of `time` minutes
// and seconds.
void StoreFields(__m128i date, __m128i time, LayoutFields& fields) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&fields), date);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(&fields.minutes), _mm_unpackhi_epi64(time, time));
}

// For a text whose units 0 to 18 lie before the terminator: each of the
// three loads reads eight of them.
bool ReadLayoutUnits(const char16_t* text, LayoutFields& fields) {
  __m128i excess = _mm_setzero_si128();
  const __m128i yearMonth = LessPattern(LoadUnits(text), kUnits0To7, excess);
  const __m128i dayMinutes = LessPattern(LoadUnits(text + kSecondLoad), kUnits8To15, excess);
  const __m128i hoursSeconds = LessPattern(LoadUnits(text + kThirdLoad), kUnits11To18, excess);
  if (!NoExcess(_mm_cmpeq_epi16(excess, _mm_setzero_si128()))) {
    return false;
  }
  // [year / 100, year % 100, 10 x month tens, month ones]
  const __m128i date = _mm_madd_epi16(yearMonth, Lanes(kYearMonthWeights));
  // [day, 0, 0, minutes] and [hours, 0, 0, seconds]
  const __m128i day = _mm_madd_epi16(dayMinutes, Lanes(kOuterPairWeights));
  const __m128i hours = _mm_madd_epi16(hoursSeconds, Lanes(kOuterPairWeights));
  // [100 x year / 100, 10 x month tens, day, 0] + [year % 100, month ones, 0, hours]
  const __m128i hundreds = _mm_madd_epi16(Pick<0, 2, 0, 1>(date, day), Lanes(kHundredsWeights));
  const __m128i fieldsOfDate = _mm_add_epi32(hundreds, Pick<1, 3, 1, 0>(date, hours));
  StoreFields(fieldsOfDate, _mm_unpackhi_epi32(day, hours), fields);
  return true;
}

} // namespace

bool ReadWholeLayout(const char16_t* text, LayoutFields& fields) {
  return HoldsUnits(text, kLayoutUnits) && ReadLayoutUnits(text, fields);
}

} // namespace dts
