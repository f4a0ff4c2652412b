#include <cstring>
#include <utility>

#include "calendar.h"
#include "functions.h"
#include "routine.h"
#include "text_scan.h"

namespace {

// Positions in "2004/02/29 13:45:07.25".
constexpr std::size_t kTimePartStart = 11;

struct FixedField {
  int32_t start;
  int32_t length;
};
constexpr FixedField kYearField = {0, 4};
constexpr FixedField kMonthField = {5, 2};
constexpr FixedField kDayField = {8, 2};
constexpr FixedField kHoursField = {11, 2};
constexpr FixedField kMinutesField = {14, 2};
constexpr FixedField kSecondsField = {17, 2};

// Fields reach the calendar as their low 16 bits; the field widths keep
// every value within 16 bits, and a negative month, day or time field then
// arrives as a large unsigned value that fails validation.
uint16_t Low16(int32_t value) { return static_cast<uint16_t>(value); }

// The units before the last field's second one: a text whose first units
// up to there all come before its terminator holds every field whole.
constexpr std::size_t kFixedReachUnits = static_cast<std::size_t>(kSecondsField.start + 1);

// How many of those units come before the terminator: every unit up to
// that count may be read, and a text that reaches all of them holds every
// field whole. Written out unit by unit for the constant count, and each
// unit is looked at only while no terminator came before it.
template <std::size_t... Unit>
int32_t FixedReach(const char16_t* text, std::index_sequence<Unit...> /*units*/) {
  int32_t reach = 0;
  static_cast<void>(((text[Unit] != 0 && (++reach, true)) && ...));
  return reach;
}
int32_t FixedReach(const char16_t* text) {
  return FixedReach(text, std::make_index_sequence<kFixedReachUnits>());
}
bool HoldsEveryField(int32_t reach) { return reach == static_cast<int32_t>(kFixedReachUnits); }

// FieldToInt of the field, with the text walked once for all its fields
// rather than once for each: a field that starts beyond the reach starts
// past the terminator and reads 0, and a two-unit field that starts before
// it is read from its units as they stand.
int32_t ReadField(const char16_t* text, int32_t reach, FixedField field) {
  if (field.start > reach) {
    return 0;
  }
  if (field.length == 2 && field.start < reach) {
    return TwoUnitFieldToInt(text[field.start], text[field.start + 1]);
  }
  return FieldUnitsToInt(text + field.start, static_cast<std::size_t>(field.length));
}

int32_t FixedDayNumber(const char16_t* text, int32_t reach) {
  return CheckedYmdToDayNumber(static_cast<int16_t>(ReadField(text, reach, kYearField)),
                               Low16(ReadField(text, reach, kMonthField)),
                               Low16(ReadField(text, reach, kDayField)));
}

int32_t FixedSecondsOfDay(const char16_t* text, int32_t reach) {
  return HmsToSeconds(Low16(ReadField(text, reach, kHoursField)),
                      Low16(ReadField(text, reach, kMinutesField)),
                      Low16(ReadField(text, reach, kSecondsField)));
}

// Fields of digits, from a text that holds them whole, read several units
// at a time: the units as the 16-bit lanes of one little-endian word, the
// first unit lowest. kLanes has 1 in every lane.
template <typename Word> constexpr Word kLanes = static_cast<Word>(~Word{0}) / 0xFFFFu;

template <typename Word> Word LoadUnits(const char16_t* units) {
  Word word;
  std::memcpy(&word, units, sizeof word);
  return word;
}

// The lanes less '0' are all digit values, at most 9, exactly when neither
// a lane nor the lane plus 0x7FF6 reaches 0x8000. A unit below '0' wraps to
// a lane of 0xFFD0 or more, which fails by itself whatever its borrow does
// to the lane above; a lane carries into the next only when it fails too.
template <typename Word> bool AllDigits(Word digits) {
  return ((digits | (digits + 0x7FF6u * kLanes<Word>)) & (0x8000u * kLanes<Word>)) == 0;
}

// The value of two digit units, or -1 when either is no digit. Times
// 0x000A0001, the upper lane holds 10 * first + second.
int32_t DigitPairValue(const char16_t* units) {
  const uint32_t digits = LoadUnits<uint32_t>(units) - u'0' * kLanes<uint32_t>;
  return AllDigits(digits) ? static_cast<int32_t>((digits * 0x000A0001u) >> 16) : -1;
}

// The value of four digit units, or -1: the same product puts the values
// of both pairs into lanes 1 and 3.
int32_t DigitQuadValue(const char16_t* units) {
  const uint64_t digits = LoadUnits<uint64_t>(units) - u'0' * kLanes<uint64_t>;
  if (!AllDigits(digits)) {
    return -1;
  }
  const uint64_t pairs = digits * 0x000A0001u;
  return static_cast<int32_t>(((pairs >> 16) & 0xFFFFu) * 100u + (pairs >> 48));
}

// The DayNumber and SecondsOfDay of a text that holds every field: from
// the digits directly when the fields are all digits, as in nearly every
// text of the layout, else field by field.
int32_t WholeTextDayNumber(const char16_t* text) {
  const int32_t year = DigitQuadValue(text + kYearField.start);
  const int32_t month = DigitPairValue(text + kMonthField.start);
  const int32_t day = DigitPairValue(text + kDayField.start);
  if ((year | month | day) < 0) {
    return FixedDayNumber(text, kFixedReachUnits);
  }
  return CheckedYmdToDayNumber(static_cast<int16_t>(year), Low16(month), Low16(day));
}

int32_t WholeTextSecondsOfDay(const char16_t* text) {
  const int32_t hours = DigitPairValue(text + kHoursField.start);
  const int32_t minutes = DigitPairValue(text + kMinutesField.start);
  const int32_t seconds = DigitPairValue(text + kSecondsField.start);
  if ((hours | minutes | seconds) < 0) {
    return FixedSecondsOfDay(text, kFixedReachUnits);
  }
  return HmsToSeconds(Low16(hours), Low16(minutes), Low16(seconds));
}

} // namespace

// Each routine has everything it calls inlined into it (flatten): with the
// layout and the field positions constant there, the scanner and the field
// reader become straight code for the fixed widths, one call per record.

[[gnu::flatten]] UFStatus DTSToDateW(UFInvocation* invocation) {
  return WithFirstArgument(invocation, [invocation](const UFArgument* argument) {
    // Fields the scan did not reach default to 1 January of the year 1.
    int32_t fields[3] = {1, 1, 1};
    ScanFields(ArgumentText(argument), kDateScanLayout, fields);
    StoreDateResult(invocation, CheckedYmdToDayNumber(static_cast<int16_t>(fields[0]), Low16(fields[1]),
                                                      Low16(fields[2])));
  });
}

[[gnu::flatten]] UFStatus DTSToTimeStringW(UFInvocation* invocation) {
  char16_t* output = ResultTextBuffer(invocation);
  // Without an output buffer there is nowhere to put the result.
  if (output == nullptr) {
    return UFStatusArgumentMissing;
  }
  return WithFirstArgument(invocation, [output](const UFArgument* argument) {
    CopyBoundedText(output, TextFrom(ArgumentText(argument), kTimePartStart), kResultTextCapacity);
  });
}

[[gnu::flatten]] UFStatus DTSToSecondsW(UFInvocation* invocation) {
  return WithFirstArgument(invocation, [invocation](const UFArgument* argument) {
    // Fields the scan did not reach are 0; nothing is validated. The
    // hundredths are a two-unit integer, not a fraction (.5 is 5).
    int32_t fields[4] = {0, 0, 0, 0};
    ScanFields(TextFrom(ArgumentText(argument), kTimePartStart), kTimeScanLayout, fields);
    const int32_t hundredths = ((fields[0] * 60 + fields[1]) * 60 + fields[2]) * 100 + fields[3];
    StoreNumberResult(invocation, static_cast<double>(hundredths));
  });
}

[[gnu::flatten]] UFStatus DTSToDateTimeW(UFInvocation* invocation) {
  return WithFirstArgument(invocation, [invocation](const UFArgument* argument) {
    const char16_t* text = ArgumentText(argument);
    const int32_t reach = FixedReach(text);
    if (HoldsEveryField(reach)) {
      StoreDateTimeResult(invocation, WholeTextDayNumber(text), WholeTextSecondsOfDay(text));
    } else {
      StoreDateTimeResult(invocation, FixedDayNumber(text, reach), FixedSecondsOfDay(text, reach));
    }
  });
}

[[gnu::flatten]] UFStatus DTSToTimeFieldW(UFInvocation* invocation) {
  return WithFirstArgument(invocation, [invocation](const UFArgument* argument) {
    const char16_t* text = ArgumentText(argument);
    const int32_t reach = FixedReach(text);
    StoreTimeResult(invocation,
                    HoldsEveryField(reach) ? WholeTextSecondsOfDay(text) : FixedSecondsOfDay(text, reach));
  });
}
