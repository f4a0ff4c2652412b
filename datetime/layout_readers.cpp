// The layout readers of layout_readers.h, eight units to a vector with
// SSE2, which every x86-64 processor has. Their plain twins, one unit at
// a time, are in layout_readers_plain.cpp.
#include "layout_readers.h"

#include <emmintrin.h>

#include <array>
#include <cstdint>
#include <utility>

#include "calendar.h"
#include "code_layout.h"
#include "over_reads.h"
#include "text_blocks.h"

namespace dts {

namespace {

// A layout, the whole one, its date part or its time part, is read in
// loads of eight units, each taken less its pattern, then summed by
// weights in two rounds of neighbouring lanes. Everything below is made
// from the field places of date_layout.h; for "YYYY/MM/DD?hh:mm:ss":
//
//   unit     0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18
//   text     Y Y Y Y / M M / D D  ?  h  h  :  m  m  :  s  s
//   whole    [load 0 ......] [load 1 ............]
//                                    [load 2 ..............]
//   date     [load 0 ......]
//                [load 1 ......]
//
//   unit     0 .. 10 11 12 13 14 15 16 17 18 19 20 21
//   text     lead    h  h  :  m  m  :  s  s  .  c  c
//   time     [loads 0 and 1] [load 2 ..............]
//                             [load 3 ..............]
//
// The loads start every eight units, the last one ending with the layout,
// so no unit past the layout is loaded; the time part's lead, units 0 to
// 10, has loads of its own in the same way (units 0 to 7 and 3 to 10).
//
// 1. Less the pattern: '0' is taken from every digit unit, so a digit
//    becomes 0 to 9. A unit that its load checks must then not exceed its
//    limit (a saturating subtraction of the limit leaves 0): 9 for a
//    digit. A separator of the whole layout may be anything but the
//    terminator: 1 is taken from it and its limit is 0xFFFE, which only
//    the terminator exceeds (0 - 1 wraps to 0xFFFF), and so may a unit of
//    the time part's lead. A separator of the date part or the time part
//    less its own unit must be 0. Each unit of the layout is
//    checked by the first load that holds it.
// 2. Multiply-add (pmaddwd: 32-bit lane k is w[2k] v[2k] + w[2k+1] v[2k+1])
//    of each field's digits in the load that sums it: each 32-bit lane
//    holds one or two digits of one field, weighted 10 and 1, below 100.
// 3. The 32-bit lanes of two loads packed to 16 bits (in load order), and
//    a multiply-add of neighbouring lanes with the weights of their places
//    in their fields (100 for the high pair of the year): each 32-bit lane
//    of the result is one field's value.
//
// A field is summed by the first load that holds all its units within one
// lane pair of step 3; each pair sums one field at most. A field whose
// digits share one lane of step 2 is taken from that lane, any other from
// step 3: for the layout above, the day and the clock fields from step 2,
// the year and the month from step 3.

// kClocked is the whole layout read with its clock (see below): its loads
// and sums are the whole layout's, and only the limits of the clock
// fields' first digits differ.
enum class Layout { kWhole, kClocked, kDate, kTime };
constexpr bool IsWhole(Layout layout) { return layout == Layout::kWhole || layout == Layout::kClocked; }

// The time part "hh:mm:ss.cc" from its place on: units 0 to
// kTimePartStart - 1 before it are checked only as no terminator, by
// loads of their own, "the lead"; the loads of the fields start with the
// hours.
constexpr std::size_t FirstFieldOf(Layout layout) { return layout == Layout::kTime ? kHours : kYear; }
constexpr std::size_t FieldsOf(Layout layout) {
  return IsWhole(layout)           ? kFixedFieldCount
         : layout == Layout::kDate ? kDateFieldCount
                                   : kLayoutFieldCount - kHours;
}
// The field after the layout's last.
constexpr std::size_t EndFieldOf(Layout layout) { return FirstFieldOf(layout) + FieldsOf(layout); }
constexpr std::size_t UnitsOf(Layout layout) { return FieldEnd(EndFieldOf(layout) - 1); }
constexpr std::size_t LeadOf(Layout layout) { return kFieldPlaces[FirstFieldOf(layout)].start; }

// Loads of eight units over units `begin` to `end` - 1: one every eight
// units, the last one ending with them.
constexpr std::size_t LoadsOver(std::size_t begin, std::size_t end) {
  return (end - begin + kBlockUnits - 1) / kBlockUnits;
}
constexpr std::size_t LoadStartOver(std::size_t begin, std::size_t end, std::size_t load) {
  return load + 1 == LoadsOver(begin, end) ? end - kBlockUnits : begin + load * kBlockUnits;
}
constexpr std::size_t LeadLoadsOf(Layout layout) { return LoadsOver(0, LeadOf(layout)); }
constexpr std::size_t LoadsOf(Layout layout) {
  return LeadLoadsOf(layout) + LoadsOver(LeadOf(layout), UnitsOf(layout));
}
constexpr std::size_t LoadStart(Layout layout, std::size_t load) {
  return load < LeadLoadsOf(layout)
             ? LoadStartOver(0, LeadOf(layout), load)
             : LoadStartOver(LeadOf(layout), UnitsOf(layout), load - LeadLoadsOf(layout));
}
constexpr bool LoadsSpanAtLeastOneLoad(Layout layout) {
  return (LeadOf(layout) == 0 || LeadOf(layout) >= kBlockUnits) &&
         UnitsOf(layout) - LeadOf(layout) >= kBlockUnits;
}
static_assert(LoadsSpanAtLeastOneLoad(Layout::kWhole) && LoadsSpanAtLeastOneLoad(Layout::kDate) &&
                  LoadsSpanAtLeastOneLoad(Layout::kTime),
              "the lead and the fields are each none or at least one load long");

// The units of a load that step 2 sums in one 32-bit lane, and the lanes
// step 3 sums in one.
constexpr std::size_t kUnitsPerLane = 2;
constexpr std::size_t kUnitsPerPair = 2 * kUnitsPerLane;
constexpr std::size_t kPairsPerLoad = kBlockUnits / kUnitsPerPair;
constexpr std::size_t kPairsPerVector = 4; // 32-bit lanes of step 3's result

constexpr bool HoldsField(Layout layout, std::size_t load, std::size_t field) {
  const std::size_t start = LoadStart(layout, load);
  const std::size_t first = kFieldPlaces[field].start;
  const std::size_t last = FieldEnd(field) - 1;
  return first >= start && last < start + kBlockUnits &&
         (first - start) / kUnitsPerPair == (last - start) / kUnitsPerPair;
}

// The load that sums field `field`; LoadsOf(layout) when none can.
constexpr std::size_t SummingLoad(Layout layout, std::size_t field) {
  std::size_t load = 0;
  while (load < LoadsOf(layout) && !HoldsField(layout, load, field)) {
    ++load;
  }
  return load;
}

// The lane pair of step 3, counted over the loads, that sums a field.
constexpr std::size_t PairOf(Layout layout, std::size_t field) {
  const std::size_t load = SummingLoad(layout, field);
  return load * kPairsPerLoad + (kFieldPlaces[field].start - LoadStart(layout, load)) / kUnitsPerPair;
}

// The field of the layout that holds unit `unit`, or kLayoutFieldCount.
constexpr std::size_t FieldOfUnit(Layout layout, std::size_t unit) {
  for (std::size_t field = FirstFieldOf(layout); field < EndFieldOf(layout); ++field) {
    if (unit >= kFieldPlaces[field].start && unit < FieldEnd(field)) {
      return field;
    }
  }
  return kLayoutFieldCount;
}

constexpr bool SumsEveryFieldApart(Layout layout) {
  bool apart = true;
  for (std::size_t field = FirstFieldOf(layout); field < EndFieldOf(layout); ++field) {
    apart = apart && SummingLoad(layout, field) < LoadsOf(layout);
    for (std::size_t other = FirstFieldOf(layout); other < field; ++other) {
      apart = apart && PairOf(layout, other) != PairOf(layout, field);
    }
  }
  return apart;
}
static_assert(SumsEveryFieldApart(Layout::kWhole) && SumsEveryFieldApart(Layout::kDate) &&
                  SumsEveryFieldApart(Layout::kTime),
              "every field is summed by a load, each in a lane pair of its own");

// Each unit less its pattern unit must not exceed its limit; a unit that
// may be anything has the limit kAny.
struct LanePattern {
  std::array<uint16_t, kBlockUnits> units;
  std::array<uint16_t, kBlockUnits> limits;
};
constexpr uint16_t kAny = 0xFFFF;
constexpr uint16_t kNotTheTerminator = 0xFFFE;
// The mask bits of _mm_movemask_epi8 for all sixteen bytes of a vector.
constexpr int kEveryByte = 0xFFFF;

// 10 to the power `exponent`.
constexpr int16_t PowerOfTen(std::size_t exponent) {
  return static_cast<int16_t>(exponent == 0 ? 1 : 10 * PowerOfTen(exponent - 1));
}

// The largest digit a unit of a field may hold: 9, but for the first
// digit of a clock field in the clocked layout, that of the field's last
// valid value.
constexpr uint16_t DigitLimit(Layout layout, std::size_t unit) {
  const std::size_t field = FieldOfUnit(layout, unit);
  if (layout != Layout::kClocked || field < kHours || unit != kFieldPlaces[field].start) {
    return 9;
  }
  return static_cast<uint16_t>(kLastOfClockField[field - kHours] / PowerOfTen(kFieldPlaces[field].width - 1));
}

constexpr LanePattern PatternOf(Layout layout, std::size_t load) {
  const std::size_t firstChecked = load == 0 ? 0 : LoadStart(layout, load - 1) + kBlockUnits;
  LanePattern pattern{};
  for (std::size_t lane = 0; lane < kBlockUnits; ++lane) {
    const std::size_t unit = LoadStart(layout, load) + lane;
    const bool checked = unit >= firstChecked;
    const std::size_t field = FieldOfUnit(layout, unit);
    if (field < kLayoutFieldCount) {
      pattern.units[lane] = u'0';
      pattern.limits[lane] = checked ? DigitLimit(layout, unit) : kAny;
    } else if (IsWhole(layout) || unit < LeadOf(layout)) {
      pattern.units[lane] = 1;
      pattern.limits[lane] = checked ? kNotTheTerminator : kAny;
    } else {
      // The separator before the field that follows it.
      pattern.units[lane] = kFieldPlaces[FieldOfUnit(layout, unit + 1)].separator;
      pattern.limits[lane] = checked ? 0 : kAny;
    }
  }
  return pattern;
}

// Step-2 lane `lane` of load `load` holds the units from LaneFirst on.
constexpr std::size_t LaneFirst(Layout layout, std::size_t load, std::size_t lane) {
  return LoadStart(layout, load) + lane * kUnitsPerLane;
}

// The field whose digits step-2 lane `lane` of load `load` sums, or
// kLayoutFieldCount.
constexpr std::size_t FieldOfLane(Layout layout, std::size_t load, std::size_t lane) {
  for (std::size_t unit = LaneFirst(layout, load, lane); unit < LaneFirst(layout, load, lane + 1); ++unit) {
    const std::size_t field = FieldOfUnit(layout, unit);
    if (field < kLayoutFieldCount && SummingLoad(layout, field) == load) {
      return field;
    }
  }
  return kLayoutFieldCount;
}

// The unit of a step-2 lane's field that is the lane's ones digit.
constexpr std::size_t OnesOfLane(Layout layout, std::size_t load, std::size_t lane) {
  const std::size_t end = FieldEnd(FieldOfLane(layout, load, lane));
  const std::size_t laneEnd = LaneFirst(layout, load, lane + 1);
  return (laneEnd < end ? laneEnd : end) - 1;
}

// Step 2's weights of a load: each digit that the load sums by its place
// in its lane, 10 or 1.
constexpr std::array<int16_t, kBlockUnits> DigitWeightsOf(Layout layout, std::size_t load) {
  std::array<int16_t, kBlockUnits> weights{};
  for (std::size_t lane = 0; lane < kBlockUnits; ++lane) {
    const std::size_t unit = LoadStart(layout, load) + lane;
    const std::size_t summed = FieldOfLane(layout, load, lane / kUnitsPerLane);
    if (summed < kLayoutFieldCount && FieldOfUnit(layout, unit) == summed) {
      weights[lane] = PowerOfTen(OnesOfLane(layout, load, lane / kUnitsPerLane) - unit);
    }
  }
  return weights;
}

// Step 3's weights of vector `vector`, the packed step-2 lanes of loads
// 2 x vector and the one after it: each lane by the place of its ones
// digit in its field.
constexpr std::array<int16_t, kBlockUnits> LaneWeightsOf(Layout layout, std::size_t vector) {
  constexpr std::size_t kLanesPerLoad = kBlockUnits / kUnitsPerLane;
  const std::size_t first = 2 * vector;
  std::array<int16_t, kBlockUnits> weights{};
  for (std::size_t packed = 0; packed < kBlockUnits; ++packed) {
    const std::size_t load = first + packed / kLanesPerLoad;
    const std::size_t lane = packed % kLanesPerLoad;
    if (load < LoadsOf(layout) && FieldOfLane(layout, load, lane) < kLayoutFieldCount) {
      weights[packed] =
          PowerOfTen(FieldEnd(FieldOfLane(layout, load, lane)) - 1 - OnesOfLane(layout, load, lane));
    }
  }
  return weights;
}

// The vectors of step 3's sums.
constexpr std::size_t VectorsOf(Layout layout) { return (LoadsOf(layout) + 1) / 2; }
static_assert(kPairsPerVector == 2 * kPairsPerLoad, "step 3 packs two loads into one vector");

// The rows row(layout, 0) to row(layout, kCount - 1).
template <std::size_t kCount, typename Row>
constexpr std::array<Row, kCount> Rows(Layout layout, Row (*row)(Layout, std::size_t)) {
  std::array<Row, kCount> rows{};
  for (std::size_t index = 0; index < kCount; ++index) {
    rows[index] = row(layout, index);
  }
  return rows;
}

template <Layout kLayout> constexpr auto kPatterns = Rows<LoadsOf(kLayout)>(kLayout, PatternOf);
template <Layout kLayout> constexpr auto kDigitWeights = Rows<LoadsOf(kLayout)>(kLayout, DigitWeightsOf);
template <Layout kLayout> constexpr auto kLaneWeights = Rows<VectorsOf(kLayout)>(kLayout, LaneWeightsOf);

template <typename T> __m128i Lanes(const std::array<T, kBlockUnits>& values) {
  static_assert(sizeof values == sizeof(__m128i), "one vector");
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(values.data()));
}

// Whether every byte of loads of `units` units from the text lies in the
// page that holds the text's first byte.
bool LoadsStayInPage(const char16_t* text, std::size_t units) {
  return reinterpret_cast<std::uintptr_t>(text) % kPageBytes <= kPageBytes - units * sizeof(char16_t);
}

// Step 1 for load kLoad, read by LoadInPageLess of over_reads.h only
// when LoadsStayInPage (the contract of layout_readers.h): its units less
// their pattern; lanes beyond their limits leave bits in `excess`. Its
// start is a constant, so that no instruction of the load is placed at
// the lines that compute it: the memory checker finds the load at
// over_reads.h.
template <Layout kLayout, std::size_t kLoad> __m128i LessPattern(const char16_t* text, __m128i& excess) {
  constexpr std::size_t kStart = LoadStart(kLayout, kLoad);
  const LanePattern& pattern = kPatterns<kLayout>[kLoad];
  const __m128i values = LoadInPageLess(text + kStart, Lanes(pattern.units));
  excess = _mm_or_si128(excess, _mm_subs_epu16(values, Lanes(pattern.limits)));
  return values;
}

// A fixed number of vectors.
template <std::size_t kCount> struct Vectors { __m128i lanes[kCount]; };

// Step 2's sums of load `load`, or 0 past the last load.
template <Layout kLayout, std::size_t kLoad, std::size_t kLoads>
__m128i DigitSums(const Vectors<kLoads>& values) {
  if constexpr (kLoad < kLoads) {
    return _mm_madd_epi16(values.lanes[kLoad], Lanes(kDigitWeights<kLayout>[kLoad]));
  } else {
    return _mm_setzero_si128();
  }
}

// The loads less their pattern, and the sums of steps 2 and 3.
template <Layout kLayout> struct LayoutSums {
  Vectors<LoadsOf(kLayout)> units;
  Vectors<LoadsOf(kLayout)> digits;
  Vectors<VectorsOf(kLayout)> fields;
};

// Steps 1 to 3 for a text whose loads stay in the page: false when a unit
// exceeds its limit.
template <Layout kLayout, std::size_t... kLoad, std::size_t... kVector>
bool ReadSums(const char16_t* text, LayoutSums<kLayout>& sums, std::index_sequence<kLoad...>,
              std::index_sequence<kVector...>) {
  __m128i excess = _mm_setzero_si128();
  sums.units = {{LessPattern<kLayout, kLoad>(text, excess)...}};
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(excess, _mm_setzero_si128())) != kEveryByte) {
    return false;
  }
  sums.digits = {{DigitSums<kLayout, kLoad>(sums.units)...}};
  sums.fields = {{_mm_madd_epi16(_mm_packs_epi32(DigitSums<kLayout, 2 * kVector>(sums.units),
                                                 DigitSums<kLayout, 2 * kVector + 1>(sums.units)),
                                 Lanes(kLaneWeights<kLayout>[kVector]))...}};
  return true;
}

// 32-bit lane kLane of `lanes`.
template <std::size_t kLane> int32_t LaneValue(__m128i lanes) {
  return _mm_cvtsi128_si32(_mm_shuffle_epi32(lanes, static_cast<int>(kLane)));
}

// The step-2 lane of its summing load that holds field `field`, or
// kBlockUnits when its digits take two lanes.
constexpr std::size_t LaneOfField(Layout layout, std::size_t field) {
  const std::size_t start = LoadStart(layout, SummingLoad(layout, field));
  const std::size_t first = (kFieldPlaces[field].start - start) / kUnitsPerLane;
  return first == (FieldEnd(field) - 1 - start) / kUnitsPerLane ? first : kBlockUnits;
}

// A field whose digits share one step-2 lane is that lane, weighted 10
// and 1; any other is the lane of step 3 that sums it. The vector and the
// lane are constants, so that no compiler computes them at run time.
template <Layout kLayout, std::size_t kField> int32_t FieldValue(const LayoutSums<kLayout>& sums) {
  if constexpr (LaneOfField(kLayout, kField) < kBlockUnits) {
    constexpr std::size_t kLoad = SummingLoad(kLayout, kField);
    return LaneValue<LaneOfField(kLayout, kField)>(sums.digits.lanes[kLoad]);
  } else {
    constexpr std::size_t kPair = PairOf(kLayout, kField);
    return LaneValue<kPair % kPairsPerVector>(sums.fields.lanes[kPair / kPairsPerVector]);
  }
}

template <Layout kLayout, typename Fields, std::size_t... kField>
void TakeFields(const LayoutSums<kLayout>& sums, Fields& fields, std::index_sequence<kField...>) {
  fields = {FieldValue<kLayout, FirstFieldOf(kLayout) + kField>(sums)...};
}

// The sums of a layout read in its loads where they stay in the page;
// false where they would leave it or a unit exceeds its limit.
template <Layout kLayout> bool ReadLayoutSums(const char16_t* text, LayoutSums<kLayout>& sums) {
  if (DTS_RARELY(!LoadsStayInPage(text, UnitsOf(kLayout))) ||
      DTS_RARELY(!ReadSums<kLayout>(text, sums, std::make_index_sequence<LoadsOf(kLayout)>(),
                                    std::make_index_sequence<VectorsOf(kLayout)>()))) {
    return false;
  }
  return true;
}

// A layout read in its loads where they stay in the page, else not taken.
template <Layout kLayout, typename Fields> bool ReadLayout(const char16_t* text, Fields& fields) {
  static_assert(std::tuple_size<Fields>::value == FieldsOf(kLayout), "a value for each field");
  LayoutSums<kLayout> sums;
  if (!ReadLayoutSums<kLayout>(text, sums)) {
    return false;
  }
  TakeFields<kLayout>(sums, fields, std::make_index_sequence<FieldsOf(kLayout)>());
  return true;
}

// --- The clock of the whole layout -----------------------------------------
//
// The clocked layout takes only a clock whose fields' first digits are
// within those of their last valid values. Of such clocks only those with
// hours past the last (24 to 29) are invalid: the last values of the
// minutes and the seconds end in 9, so a first digit within its limit
// leaves the field valid, and hours past the last alone make the seconds
// of the day exceed those of the last clock. The clock's fields "hh:mm:ss"
// fill one load, whose units less their pattern are summed once more, in
// two steps of their own:
//
// 4. Multiply-add of each digit by its place in its field: each 32-bit
//    lane holds the digits of one field, for "hh:mm:ss" the hours, the
//    minutes' tens, the minutes' ones and the seconds, each below 100.
// 5. Those lanes packed to 16 bits and multiply-added by the seconds of a
//    unit of their field, which leaves two 32-bit sums whose total is the
//    seconds of the day.

constexpr std::size_t kClockStart = kFieldPlaces[kHours].start;
constexpr std::size_t kClockLanes = kBlockUnits / kUnitsPerLane;

constexpr bool LastValuesEndInNine() {
  bool nines = true;
  for (std::size_t field = 1; field < kClockFieldCount; ++field) {
    nines = nines && kLastOfClockField[field] % 10 == 9 && kFieldPlaces[kHours + field].width == 2;
  }
  return nines;
}
static_assert(LastValuesEndInNine(), "a minute or second field's first digit decides it");

constexpr std::size_t ClockLoadOf() {
  std::size_t load = 0;
  while (load < LoadsOf(Layout::kClocked) && LoadStart(Layout::kClocked, load) != kClockStart) {
    ++load;
  }
  return load;
}
constexpr std::size_t kClockLoad = ClockLoadOf();
static_assert(kClockLoad < LoadsOf(Layout::kClocked) && FieldEnd(kSeconds) == kClockStart + kBlockUnits,
              "the clock's fields fill one load");

// The clock field (0 to kClockFieldCount - 1) of unit `unit` of the clock
// load, or kClockFieldCount for a separator; its digit's place.
constexpr std::size_t ClockFieldOfUnit(std::size_t unit) {
  const std::size_t field = FieldOfUnit(Layout::kClocked, kClockStart + unit);
  return field < kLayoutFieldCount ? field - kHours : kClockFieldCount;
}
constexpr std::size_t PlaceOfUnit(std::size_t unit) {
  return FieldEnd(kHours + ClockFieldOfUnit(unit)) - 1 - (kClockStart + unit);
}
// The clock field whose digits step-4 lane `lane` holds.
constexpr std::size_t ClockFieldOfLane(std::size_t lane) {
  const std::size_t first = ClockFieldOfUnit(lane * kUnitsPerLane);
  return first < kClockFieldCount ? first : ClockFieldOfUnit(lane * kUnitsPerLane + 1);
}
constexpr bool ClockLanesHoldOneFieldEach() {
  bool one = true;
  for (std::size_t unit = 0; unit < kBlockUnits; ++unit) {
    one = one && (ClockFieldOfUnit(unit) == kClockFieldCount ||
                  ClockFieldOfUnit(unit) == ClockFieldOfLane(unit / kUnitsPerLane));
  }
  return one;
}
static_assert(ClockLanesHoldOneFieldEach(), "each step-4 lane holds the digits of one field");

// Step 4's weights; step 5's seconds for the lanes of the clock, none for
// the lanes packed after them.
constexpr std::array<int16_t, kBlockUnits> ClockDigitWeights() {
  std::array<int16_t, kBlockUnits> weights{};
  for (std::size_t unit = 0; unit < kBlockUnits; ++unit) {
    weights[unit] = ClockFieldOfUnit(unit) < kClockFieldCount ? PowerOfTen(PlaceOfUnit(unit)) : 0;
  }
  return weights;
}
constexpr std::array<int16_t, kBlockUnits> ClockLaneSeconds() {
  std::array<int16_t, kBlockUnits> seconds{};
  for (std::size_t lane = 0; lane < kClockLanes; ++lane) {
    seconds[lane] = static_cast<int16_t>(kSecondsOfClockUnit[ClockFieldOfLane(lane)]);
  }
  return seconds;
}
constexpr std::array<int16_t, kBlockUnits> kClockDigitWeights = ClockDigitWeights();
constexpr std::array<int16_t, kBlockUnits> kClockLaneSeconds = ClockLaneSeconds();

// Steps 4 and 5 of the clock load less its pattern: false for an invalid
// clock.
bool ReadClock(__m128i units, int32_t& secondsOfDay) {
  const __m128i digits = _mm_madd_epi16(units, Lanes(kClockDigitWeights));
  const __m128i sums = _mm_madd_epi16(_mm_packs_epi32(digits, digits), Lanes(kClockLaneSeconds));
  const int32_t seconds = _mm_cvtsi128_si32(_mm_add_epi32(sums, _mm_shuffle_epi32(sums, 1)));
  if (DTS_RARELY(seconds > kLastSecondOfDay)) {
    return false;
  }
  secondsOfDay = seconds;
  return true;
}

} // namespace

// Units 0 to 7 and units 3 to 10, the eight that end the time part's
// units, read by InPageTerminatorLanes of over_reads.h only where they
// stay in the page. A text that ends before the time part, rare, is
// measured one unit at a time, so that nothing after its terminator
// decides where it ends.
DTS_INLINED_INTO_ROUTINE const char16_t* TimePartFrom(const char16_t* text) {
  static_assert(kTimePartStart > kBlockUnits && kTimePartStart <= 2 * kBlockUnits, "two loads");
  if (DTS_RARELY(!LoadsStayInPage(text, kTimePartStart))) {
    return TextFrom(text, kTimePartStart);
  }
  const __m128i terminators =
      _mm_or_si128(InPageTerminatorLanes(text), InPageTerminatorLanes(text + kTimePartStart - kBlockUnits));
  if (DTS_RARELY(_mm_movemask_epi8(terminators) != 0)) {
    return TextFrom(text, kTimePartStart);
  }
  return text + kTimePartStart;
}

DTS_INLINED_INTO_ROUTINE bool ReadWholeLayout(const char16_t* text, FixedFieldValues& fields) {
  return ReadLayout<Layout::kWhole>(text, fields);
}

DTS_INLINED_INTO_ROUTINE bool ReadDateAndClock(const char16_t* text, DateAndClockValues& values) {
  LayoutSums<Layout::kClocked> sums;
  int32_t secondsOfDay = 0;
  if (!ReadLayoutSums<Layout::kClocked>(text, sums) ||
      !ReadClock(sums.units.lanes[kClockLoad], secondsOfDay)) {
    return false;
  }
  values = {FieldValue<Layout::kClocked, kYear>(sums), FieldValue<Layout::kClocked, kMonth>(sums),
            FieldValue<Layout::kClocked, kDay>(sums), secondsOfDay};
  return true;
}

DTS_INLINED_INTO_ROUTINE bool ReadDateLayout(const char16_t* text, DateFieldValues& fields) {
  return ReadLayout<Layout::kDate>(text, fields);
}

DTS_INLINED_INTO_ROUTINE bool ReadTimeLayout(const char16_t* text, TimeFieldValues& fields) {
  return ReadLayout<Layout::kTime>(text, fields);
}

} // namespace dts
