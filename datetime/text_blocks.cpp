#include "text_blocks.h"

#include <emmintrin.h>
#include <tmmintrin.h>

#include <algorithm>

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

// Two mask bits per unit of the 64-byte aligned group, set for each
// terminator unit.
uint64_t GroupTerminators(const __m128i* group) {
  const __m128i zero = _mm_setzero_si128();
  uint64_t mask = 0;
  for (int block = 0; block < 4; ++block) {
    const auto bits =
        static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_load_si128(group + block), zero)));
    mask |= static_cast<uint64_t>(bits) << (16 * block);
  }
  return mask;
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

} // namespace

// The one function that reads past a terminator, as strlen implementations
// do: it loads the aligned 64-byte groups that hold the text's units, from
// the one that holds the first unit to the one that holds the terminator or
// unit `limit - 1`. An aligned group never crosses a page boundary, so each
// lies in a page that holds a unit of the text. The bytes before the text
// are shifted out of the first group's mask, and the units after the first
// terminator decide nothing. The sanitizers would report those bytes of
// another object, so they do not check this function.
__attribute__((no_sanitize("address", "thread"))) std::size_t UnitsBeforeTerminator(const char16_t* text,
                                                                                    std::size_t limit) {
  const auto address = reinterpret_cast<std::uintptr_t>(text);
  // Units at an odd address straddle the aligned blocks.
  if (limit == 0 || address % sizeof(char16_t) != 0) {
    return plain::UnitsBeforeTerminator(text, limit);
  }
  const std::size_t offset = address % kGroupBytes;
  const auto* group = reinterpret_cast<const __m128i*>(address - offset);
  uint64_t terminators = GroupTerminators(group) >> offset;
  // Units of the text before the group being looked at, and up to its end.
  std::size_t before = 0;
  std::size_t through = (kGroupBytes - offset) / sizeof(char16_t);
  while (terminators == 0 && through < limit) {
    group += 4;
    terminators = GroupTerminators(group);
    before = through;
    through += kGroupUnits;
  }
  return terminators == 0 ? limit : std::min(before + FirstMarkedUnit(terminators), limit);
}

// Every unit looked at lies before the terminator: each chunk is measured
// first, and its units are then tested eight at a time. The chunks grow, so
// that a short run of white space costs one short measurement.
const char16_t* SkipScanSpace(const char16_t* text) {
  std::size_t chunk = 2 * kBlockUnits;
  while (IsScanSpace(*text)) {
    const std::size_t readable = UnitsBeforeTerminator(text, chunk);
    std::size_t unit = 0;
    for (; unit + kBlockUnits <= readable; unit += kBlockUnits) {
      const uint32_t others = ~SpaceUnits(LoadUnits(text + unit)) & kAllUnits;
      if (others != 0) {
        return text + unit + FirstMarkedUnit(others);
      }
    }
    for (; unit < readable; ++unit) {
      if (!IsScanSpace(text[unit])) {
        return text + unit;
      }
    }
    text += readable;
    chunk = std::min<std::size_t>(2 * chunk, 1024);
  }
  return text;
}

// Eight units at a time; the last block overlaps the one before it, so
// that no unit past the copied ones is written.
std::size_t CopyTextPrefix(char16_t* out, const char16_t* text, std::size_t limit) {
  const std::size_t length = UnitsBeforeTerminator(text, limit);
  if (length < kBlockUnits) {
    std::copy(text, text + length, out);
  } else {
    for (std::size_t unit = 0; unit + kBlockUnits < length; unit += kBlockUnits) {
      StoreUnits(out + unit, LoadUnits(text + unit));
    }
    StoreUnits(out + length - kBlockUnits, LoadUnits(text + length - kBlockUnits));
  }
  out[length] = 0;
  return length;
}

namespace {

// The layout in three loads of eight units, at 0, 8 and 11. Each lane less
// its pattern unit must not exceed its limit: 9 for a digit ('0' to '9'),
// 0 for a separator, 0xFFFF for a unit that may be anything (10, and
// those the first two loads already cover).
constexpr uint16_t kAny = 0xFFFF;
struct LanePattern {
  uint16_t units[8];
  uint16_t limits[8];
};
constexpr LanePattern kUnits0To7 = {{'0', '0', '0', '0', '/', '0', '0', '/'}, {9, 9, 9, 9, 0, 9, 9, 0}};
constexpr LanePattern kUnits8To15 = {{'0', '0', 0, '0', '0', ':', '0', '0'}, {9, 9, kAny, 9, 9, 0, 9, 9}};
constexpr LanePattern kUnits11To18 = {{'0', '0', ':', '0', '0', ':', '0', '0'},
                                      {kAny, kAny, kAny, kAny, kAny, 0, 9, 9}};
constexpr std::size_t kSecondLoad = 8;
constexpr std::size_t kThirdLoad = 11;

__m128i Lanes(const uint16_t (&values)[8]) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(values));
}

// The units less their pattern, and whether every lane is within its limit.
__m128i LessPattern(__m128i units, const LanePattern& pattern, __m128i& excess) {
  const __m128i values = _mm_sub_epi16(units, Lanes(pattern.units));
  excess = _mm_or_si128(excess, _mm_subs_epu16(values, Lanes(pattern.limits)));
  return values;
}

bool NoExcess(__m128i excess) {
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(excess, _mm_setzero_si128()))) == kAllUnits;
}

// The digit values of a 32-bit lane pair summed with weights: pmaddwd
// gives lane k of the result as w[2k] * v[2k] + w[2k+1] * v[2k+1].
struct PairSums {
  int32_t lanes[4];
};
PairSums WeightedPairs(__m128i values, const uint16_t (&weights)[8]) {
  PairSums sums;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(sums.lanes), _mm_madd_epi16(values, Lanes(weights)));
  return sums;
}

// Units 0-7: "YYYY/MM/": 1000, 100 | 10, 1 | 0 ('/'), 10 | 1, 0 ('/').
constexpr uint16_t kYearMonthWeights[8] = {1000, 100, 10, 1, 0, 10, 1, 0};
// Units 8-15: "DD?hh:mm": only the day.
constexpr uint16_t kDayWeights[8] = {10, 1, 0, 0, 0, 0, 0, 0};
// Units 11-18: "hh:mm:ss": 10, 1 | 0 (':'), 10 | 1, 0 (':') | 10, 1.
constexpr uint16_t kTimeWeights[8] = {10, 1, 0, 10, 1, 0, 10, 1};

} // namespace

namespace x86 {

bool ReadWholeLayoutSse2(const char16_t* text, LayoutFields& fields) {
  if (UnitsBeforeTerminator(text, kLayoutUnits) < kLayoutUnits) {
    return false;
  }
  __m128i excess = _mm_setzero_si128();
  const __m128i yearMonth = LessPattern(LoadUnits(text), kUnits0To7, excess);
  const __m128i day = LessPattern(LoadUnits(text + kSecondLoad), kUnits8To15, excess);
  const __m128i time = LessPattern(LoadUnits(text + kThirdLoad), kUnits11To18, excess);
  if (!NoExcess(excess)) {
    return false;
  }
  const PairSums date = WeightedPairs(yearMonth, kYearMonthWeights);
  const PairSums clock = WeightedPairs(time, kTimeWeights);
  fields.year = date.lanes[0] + date.lanes[1];
  fields.month = date.lanes[2] + date.lanes[3];
  fields.day = WeightedPairs(day, kDayWeights).lanes[0];
  fields.hours = clock.lanes[0];
  fields.minutes = clock.lanes[1] + clock.lanes[2];
  fields.seconds = clock.lanes[3];
  return true;
}

bool HasSsse3() { return __builtin_cpu_supports("ssse3"); }

} // namespace x86

namespace {

// The SSSE3 form works on bytes: packing with unsigned saturation turns a
// unit above 255 into 255 or 0, neither a digit nor a separator.
struct BytePattern {
  uint8_t units[16];
  uint8_t limits[16];
};
constexpr uint8_t kAnyByte = 0xFF;
// Units 0-15: "YYYY/MM/DD?hh:mm".
constexpr BytePattern kBytes0To15 = {
    {'0', '0', '0', '0', '/', '0', '0', '/', '0', '0', 0, '0', '0', ':', '0', '0'},
    {9, 9, 9, 9, 0, 9, 9, 0, 9, 9, kAnyByte, 9, 9, 0, 9, 9}};
// Units 11-18 twice: only ":ss" at 16-18 (bytes 5-7) is left to test.
constexpr BytePattern kBytes11To18 = {{0, 0, 0, 0, 0, ':', '0', '0', 0, 0, 0, 0, 0, 0, 0, 0},
                                      {kAnyByte, kAnyByte, kAnyByte, kAnyByte, kAnyByte, 0, 9, 9, kAnyByte,
                                       kAnyByte, kAnyByte, kAnyByte, kAnyByte, kAnyByte, kAnyByte, kAnyByte}};
// The digit pairs in order (year high and low, month, day, hours, minutes,
// seconds); -1 selects 0. Seconds come from the second vector.
constexpr int8_t kGatherFirst[16] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, -1, -1, -1, -1};
constexpr int8_t kGatherSecond[16] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 6, 7, -1, -1};
constexpr int8_t kTensAndOnes[16] = {10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 0, 0};
constexpr int16_t kYearPairs[8] = {100, 1, 0, 0, 0, 0, 0, 0};

template <typename T> __m128i Bytes(const T (&values)[16]) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(values));
}

} // namespace

namespace x86 {

__attribute__((target("ssse3"))) bool ReadWholeLayoutSsse3(const char16_t* text, LayoutFields& fields) {
  if (UnitsBeforeTerminator(text, kLayoutUnits) < kLayoutUnits) {
    return false;
  }
  const __m128i tail = LoadUnits(text + kThirdLoad);
  const __m128i first = _mm_sub_epi8(_mm_packus_epi16(LoadUnits(text), LoadUnits(text + kSecondLoad)),
                                     Bytes(kBytes0To15.units));
  const __m128i second = _mm_sub_epi8(_mm_packus_epi16(tail, tail), Bytes(kBytes11To18.units));
  const __m128i excess = _mm_or_si128(_mm_subs_epu8(first, Bytes(kBytes0To15.limits)),
                                      _mm_subs_epu8(second, Bytes(kBytes11To18.limits)));
  if (static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(excess, _mm_setzero_si128()))) != kAllUnits) {
    return false;
  }
  const __m128i digits = _mm_or_si128(_mm_shuffle_epi8(first, Bytes(kGatherFirst)),
                                      _mm_shuffle_epi8(second, Bytes(kGatherSecond)));
  // Sixteen-bit lanes: year high, year low, month, day, hours, minutes, seconds.
  const __m128i pairs = _mm_maddubs_epi16(digits, Bytes(kTensAndOnes));
  const __m128i year = _mm_madd_epi16(pairs, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kYearPairs)));
  fields.year = _mm_cvtsi128_si32(year);
  fields.month = _mm_extract_epi16(pairs, 2);
  fields.day = _mm_extract_epi16(pairs, 3);
  fields.hours = _mm_extract_epi16(pairs, 4);
  fields.minutes = _mm_extract_epi16(pairs, 5);
  fields.seconds = _mm_extract_epi16(pairs, 6);
  return true;
}

} // namespace x86

bool ReadWholeLayout(const char16_t* text, LayoutFields& fields) {
  return x86::HasSsse3() ? x86::ReadWholeLayoutSsse3(text, fields) : x86::ReadWholeLayoutSse2(text, fields);
}

namespace plain {

std::size_t UnitsBeforeTerminator(const char16_t* text, std::size_t limit) {
  std::size_t length = 0;
  while (length < limit && text[length] != 0) {
    ++length;
  }
  return length;
}

const char16_t* SkipScanSpace(const char16_t* text) {
  while (IsScanSpace(*text)) {
    ++text;
  }
  return text;
}

std::size_t CopyTextPrefix(char16_t* out, const char16_t* text, std::size_t limit) {
  std::size_t length = 0;
  for (; length < limit && text[length] != 0; ++length) {
    out[length] = text[length];
  }
  out[length] = 0;
  return length;
}

namespace {

constexpr char16_t kLayout[] = u"0000/00/00?00:00:00";

// The value of the digits at [first, last).
int32_t DigitsValue(const char16_t* text, std::size_t first, std::size_t last) {
  int32_t value = 0;
  for (std::size_t unit = first; unit < last; ++unit) {
    value = value * 10 + (text[unit] - u'0');
  }
  return value;
}

} // namespace

bool ReadWholeLayout(const char16_t* text, LayoutFields& fields) {
  if (UnitsBeforeTerminator(text, kLayoutUnits) < kLayoutUnits) {
    return false;
  }
  for (std::size_t unit = 0; unit < kLayoutUnits; ++unit) {
    const char16_t expected = kLayout[unit];
    if ((expected == u'0' && !IsScanDigit(text[unit])) ||
        ((expected == u'/' || expected == u':') && text[unit] != expected)) {
      return false;
    }
  }
  fields = {DigitsValue(text, 0, 4),   DigitsValue(text, 5, 7),   DigitsValue(text, 8, 10),
            DigitsValue(text, 11, 13), DigitsValue(text, 14, 16), DigitsValue(text, 17, 19)};
  return true;
}

} // namespace plain

} // namespace dts
