// The layout readers of layout_readers.h, eight units to a vector with
// SSE2, which every x86-64 processor has. Their plain twins, one unit at
// a time, are in layout_readers_plain.cpp.
#include "layout_readers.h"

#include <emmintrin.h>

#include <array>
#include <cstdint>
#include <utility>

#include "fixed_fields.h"
#include "text_blocks.h"

namespace dts {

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
// The mask bits of _mm_movemask_epi8 for all sixteen bytes of a vector.
constexpr int kEveryByte = 0xFFFF;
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
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(excess, _mm_setzero_si128())) != kEveryByte) {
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
