#include <utility>

#include "calendar.h"
#include "functions.h"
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

// How many of the text's first units, up to the first unit of the last
// field, come before its terminator: every unit up to that count may be
// read. Written out unit by unit for the constant count, and each unit is
// looked at only while no terminator came before it.
template <std::size_t... Unit>
int32_t FixedReach(const char16_t* text, std::index_sequence<Unit...> /*units*/) {
  int32_t reach = 0;
  static_cast<void>(((text[Unit] != 0 && (++reach, true)) && ...));
  return reach;
}
int32_t FixedReach(const char16_t* text) {
  return FixedReach(text, std::make_index_sequence<static_cast<std::size_t>(kSecondsField.start + 1)>());
}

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

int32_t FixedSecondsOfDay(const char16_t* text, int32_t reach) {
  return HmsToSeconds(Low16(ReadField(text, reach, kHoursField)),
                      Low16(ReadField(text, reach, kMinutesField)),
                      Low16(ReadField(text, reach, kSecondsField)));
}

} // namespace

// Each routine has everything it calls inlined into it (flatten): with the
// layout and the field positions constant there, the scanner and the field
// reader become straight code for the fixed widths, one call per record.

[[gnu::flatten]] UFStatus DTSToDateW(UFInvocation* invocation) {
  const UFArgument* argument = GetArgument(invocation, 1);
  if (argument == nullptr) {
    return UFStatusArgumentMissing;
  }
  // Fields the scan did not reach default to 1 January of the year 1.
  int32_t fields[3] = {1, 1, 1};
  ScanFields(ArgumentText(argument), kDateScanLayout, fields);
  StoreDateResult(invocation,
                  CheckedYmdToDayNumber(static_cast<int16_t>(fields[0]), Low16(fields[1]), Low16(fields[2])));
  return UFStatusOk;
}

[[gnu::flatten]] UFStatus DTSToTimeStringW(UFInvocation* invocation) {
  const UFArgument* argument = GetArgument(invocation, 1);
  char16_t* output = ResultTextBuffer(invocation);
  // Without an output buffer there is nowhere to put the result.
  if (argument == nullptr || output == nullptr) {
    return UFStatusArgumentMissing;
  }
  CopyBoundedText(output, TextFrom(ArgumentText(argument), kTimePartStart), kResultTextCapacity);
  return UFStatusOk;
}

[[gnu::flatten]] UFStatus DTSToSecondsW(UFInvocation* invocation) {
  const UFArgument* argument = GetArgument(invocation, 1);
  if (argument == nullptr) {
    return UFStatusArgumentMissing;
  }
  // Fields the scan did not reach are 0; nothing is validated. The
  // hundredths are a two-unit integer, not a fraction (.5 is 5).
  int32_t fields[4] = {0, 0, 0, 0};
  ScanFields(TextFrom(ArgumentText(argument), kTimePartStart), kTimeScanLayout, fields);
  const int32_t hundredths = ((fields[0] * 60 + fields[1]) * 60 + fields[2]) * 100 + fields[3];
  StoreNumberResult(invocation, static_cast<double>(hundredths));
  return UFStatusOk;
}

[[gnu::flatten]] UFStatus DTSToDateTimeW(UFInvocation* invocation) {
  const UFArgument* argument = GetArgument(invocation, 1);
  if (argument == nullptr) {
    return UFStatusArgumentMissing;
  }
  const char16_t* text = ArgumentText(argument);
  const int32_t reach = FixedReach(text);
  const int32_t dayNumber = CheckedYmdToDayNumber(static_cast<int16_t>(ReadField(text, reach, kYearField)),
                                                  Low16(ReadField(text, reach, kMonthField)),
                                                  Low16(ReadField(text, reach, kDayField)));
  StoreDateTimeResult(invocation, dayNumber, FixedSecondsOfDay(text, reach));
  return UFStatusOk;
}

[[gnu::flatten]] UFStatus DTSToTimeFieldW(UFInvocation* invocation) {
  const UFArgument* argument = GetArgument(invocation, 1);
  if (argument == nullptr) {
    return UFStatusArgumentMissing;
  }
  const char16_t* text = ArgumentText(argument);
  StoreTimeResult(invocation, FixedSecondsOfDay(text, FixedReach(text)));
  return UFStatusOk;
}
