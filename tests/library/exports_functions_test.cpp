// The eight formula functions called through UF12CallFunction as a host
// calls them: records at every address modulo 8, guarded, texts of their
// exact length, and every host byte outside the result checked afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "catalog_functions.h"
#include "function_cases.h"
#include "library_calls.h"

namespace {

using namespace catalog;
using harness::HostCall;
using harness::Printable;

// Offsets 0 to 7 put a record at each alignment relative to an 8-byte boundary, so a result that
// depends on alignment fails at some offsets and not at others.
constexpr std::size_t kOffsets = 8;

// What one call left behind, copied out of the HostCall so that it can still be read once the
// call's records are gone.
struct Reply {
  int32_t status;
  std::vector<unsigned char> resultArea;
  std::u16string text;

  // `within` counts bytes inside the result area: a DateTime result has its day number at 0 and
  // its seconds at 4, while a plain integer result is read at 0.
  int32_t Int32(std::size_t within) const { return host_layout::LoadAt<int32_t>(resultArea.data(), within); }
  // Reads the eight bytes from the start of the result area as one double.
  double Number() const { return host_layout::LoadAt<double>(resultArea.data(), 0); }
};

// Calls `index` on a prepared call and checks that it succeeded and wrote
// nothing but its result.
Reply Evaluate(HostCall& call, uint32_t index) {
  // The buffer has to be in place before the call, because a text function answers argument
  // missing without one.
  if (WritesText(index)) {
    call.ProvideOutputBuffer();
  }
  const int32_t status = call.Call(index);
  // A failed check is recorded without stopping, so the reply is still built and the caller's own
  // comparisons run as well.
  EXPECT_EQ(status, host_layout::kStatusOk);
  EXPECT_TRUE(harness::WroteOnlyResultOf(call, index));
  return {status, call.ResultArea(), call.OutputText()};
}

// Builds a new call for each evaluation, so neither records nor results carry over from one
// function to the next.
Reply EvaluateText(uint32_t index, std::u16string_view text, std::size_t offset) {
  HostCall call = host::LibraryCall(offset);
  call.AddText(text);
  return Evaluate(call, index);
}

Reply EvaluateDateTime(uint32_t index, int32_t dayNumber, int32_t secondsOfDay, std::size_t offset) {
  HostCall call = host::LibraryCall(offset);
  call.AddDateTime(dayNumber, secondsOfDay);
  return Evaluate(call, index);
}

std::string Trace(std::u16string_view text, std::size_t offset) {
  return "text \"" + Printable(text) + "\" at offset " + std::to_string(offset);
}

// Each full case runs through all five text functions, with `hundredths` and the seconds fields as
// separate expectations because the functions return them in different units.
TEST(StringFunctionsTest, FullLayoutTextsGiveEveryResult) {
  for (const function_cases::FullCase& c : function_cases::kFullCases) {
    for (std::size_t offset = 0; offset < kOffsets; ++offset) {
      SCOPED_TRACE(Trace(c.text, offset));
      EXPECT_EQ(EvaluateText(kDTSToDateW, c.text, offset).Int32(0), c.date);
      // Both sides pass through Printable, so a mismatch is reported as readable text with escapes
      // for units outside printable ASCII.
      EXPECT_EQ(Printable(EvaluateText(kDTSToTimeStringW, c.text, offset).text), Printable(c.timeString));
      EXPECT_EQ(EvaluateText(kDTSToSecondsW, c.text, offset).Number(), c.hundredths);
      // One reply serves both checks, since day and seconds come from the same eight result bytes.
      const Reply dateTime = EvaluateText(kDTSToDateTimeW, c.text, offset);
      EXPECT_EQ(dateTime.Int32(0), c.dateTimeDay);
      EXPECT_EQ(dateTime.Int32(4), c.dateTimeSeconds);
      EXPECT_EQ(EvaluateText(kDTSToTimeFieldW, c.text, offset).Int32(0), c.timeField);
    }
  }
}

TEST(StringFunctionsTest, DateScanReadsYearMonthDayWithDefaults) {
  for (const function_cases::DateCase& c : function_cases::kDateCases) {
    for (std::size_t offset = 0; offset < kOffsets; ++offset) {
      SCOPED_TRACE(Trace(c.text, offset));
      EXPECT_EQ(EvaluateText(kDTSToDateW, c.text, offset).Int32(0), c.date);
    }
  }
}

// The date takes ten units and the separator one, so in "2004/02/29 13:45:07.25" the time part
// starts at index 11.
TEST(StringFunctionsTest, TimePartIsCopiedAndScannedFromPositionEleven) {
  for (const function_cases::TimePartCase& c : function_cases::kTimePartCases) {
    for (std::size_t offset = 0; offset < kOffsets; ++offset) {
      SCOPED_TRACE(Trace(c.text, offset));
      EXPECT_EQ(Printable(EvaluateText(kDTSToTimeStringW, c.text, offset).text), Printable(c.timeString));
      EXPECT_EQ(EvaluateText(kDTSToSecondsW, c.text, offset).Number(), c.hundredths);
    }
  }
}

TEST(StringFunctionsTest, FixedPositionFieldsAreReadOneByOne) {
  for (const function_cases::FieldCase& c : function_cases::kFieldCases) {
    for (std::size_t offset = 0; offset < kOffsets; ++offset) {
      SCOPED_TRACE(Trace(c.text, offset));
      const Reply dateTime = EvaluateText(kDTSToDateTimeW, c.text, offset);
      EXPECT_EQ(dateTime.Int32(0), c.day);
      EXPECT_EQ(dateTime.Int32(4), c.seconds);
      // In these cases the time field must equal the seconds half of the DateTime, so one expected
      // value serves both functions.
      EXPECT_EQ(EvaluateText(kDTSToTimeFieldW, c.text, offset).Int32(0), c.seconds);
    }
  }
}

// A time part of `length` units whose units differ from their neighbours,
// so a shifted or repeated copy shows.
std::u16string LongTimePart(std::size_t length) {
  std::u16string part;
  for (std::size_t i = 0; i < length; ++i) {
    // The letters repeat every 26 units: index 25 is Z, index 26 is A again, and index 509, the
    // last one kept by a cut at 510, is P.
    part += static_cast<char16_t>(u'A' + i % 26);
  }
  return part;
}

TEST(StringFunctionsTest, TimeStringIsCutAfterFiveHundredTenUnits) {
  // The lengths lie just below, at and just above the limit, then far beyond it. A part of 510
  // units and its terminator fill an output buffer of 511 units exactly.
  for (const std::size_t length : {509u, 510u, 511u, 600u, 4000u}) {
    const std::u16string part = LongTimePart(length);
    const std::u16string text = u"2004/02/29 " + part;
    for (const std::size_t offset : {0u, 3u, 7u}) {
      SCOPED_TRACE("time part of " + std::to_string(length) + " units at offset " + std::to_string(offset));
      const Reply reply = EvaluateText(kDTSToTimeStringW, text, offset);
      // The size is checked on its own so that a wrong cut shows as a number. For 509 the whole
      // part is expected, and from 511 on only the first 510 units.
      EXPECT_EQ(reply.text.size(), std::min(length, function_cases::kTimeStringLimit));
      EXPECT_TRUE(reply.text == part.substr(0, function_cases::kTimeStringLimit));
    }
  }
}

TEST(StringFunctionsTest, LongTextsScanOnlyTheirLayout) {
  // The appended part starts with the letter A, so the digits of the fraction end at 25 and the
  // 600 letters must not change any result.
  const std::u16string text = u"2004/02/29 13:45:07.25" + LongTimePart(600);
  EXPECT_EQ(EvaluateText(kDTSToDateW, text, 1).Int32(0), 2453064);
  // 13:45:07 is 13 * 3600 + 45 * 60 + 7 = 49507 seconds, and with the fraction .25 that makes
  // 4950725 hundredths. The two functions below drop the fraction and give 49507.
  EXPECT_EQ(EvaluateText(kDTSToSecondsW, text, 1).Number(), 4950725);
  EXPECT_EQ(EvaluateText(kDTSToDateTimeW, text, 1).Int32(4), 49507);
  EXPECT_EQ(EvaluateText(kDTSToTimeFieldW, text, 1).Int32(0), 49507);
}

// The day number and the seconds must come back as they went in, whatever their range, so the
// expected values are the inputs themselves. Only the seconds function converts, to hundredths.
TEST(DateTimeFunctionsTest, ValueIsTakenApartUnchecked) {
  for (const function_cases::DateTimeCase& c : function_cases::kDateTimeCases) {
    for (std::size_t offset = 0; offset < kOffsets; ++offset) {
      SCOPED_TRACE("DateTime " + std::to_string(c.dayNumber) + ", " + std::to_string(c.secondsOfDay) +
                   " at offset " + std::to_string(offset));
      EXPECT_EQ(EvaluateDateTime(kDateTimeToDate, c.dayNumber, c.secondsOfDay, offset).Int32(0), c.dayNumber);
      EXPECT_EQ(EvaluateDateTime(kDateTimeToTime, c.dayNumber, c.secondsOfDay, offset).Int32(0),
                c.secondsOfDay);
      EXPECT_EQ(EvaluateDateTime(kDateTimeToSeconds, c.dayNumber, c.secondsOfDay, offset).Number(),
                c.hundredths);
    }
  }
}

TEST(CallContractTest, NoArgumentAnswersArgumentMissingAndWritesNothing) {
  for (uint32_t index = 0; index < kFunctionCount; ++index) {
    for (std::size_t offset = 0; offset < kOffsets; ++offset) {
      SCOPED_TRACE("function " + std::to_string(index) + " at offset " + std::to_string(offset));
      HostCall call = host::LibraryCall(offset);
      // The text function gets its buffer here, so the absent argument is the only reason left for
      // the status.
      if (WritesText(index)) {
        call.ProvideOutputBuffer();
      }
      // The call is made directly because Evaluate would expect success.
      EXPECT_EQ(call.Call(index), host_layout::kStatusArgumentMissing);
      EXPECT_TRUE(harness::WroteNothing(call));
    }
  }
}

TEST(CallContractTest, SecondArgumentIsIgnored) {
  for (uint32_t index = 0; index < kFunctionCount; ++index) {
    SCOPED_TRACE("function " + std::to_string(index));
    HostCall single = host::LibraryCall(5);
    HostCall pair = host::LibraryCall(5);
    // The second argument differs from the first in both date and time, so a function that read
    // the wrong node would give another result.
    if (TakesText(index)) {
      single.AddText(u"2004/02/29 13:45:07.25");
      pair.AddText(u"2004/02/29 13:45:07.25");
      pair.AddText(u"1999/12/31 23:59:59.99");
    } else {
      single.AddDateTime(2453064, 49507);
      pair.AddDateTime(2453064, 49507);
      pair.AddDateTime(2451543, 86399);
    }
    // A third node with a null text also hangs on the chain, whatever type the function takes, and
    // must not matter either.
    pair.AddNullText();
    const Reply one = Evaluate(single, index);
    const Reply two = Evaluate(pair, index);
    // Each call has an output buffer of its own, so text results are compared by their text and
    // the others by their raw result bytes.
    if (WritesText(index)) {
      EXPECT_TRUE(two.text == one.text);
    } else {
      EXPECT_EQ(two.resultArea, one.resultArea);
    }
  }
}

TEST(CallContractTest, NullTextPointerReadsAsTheEmptyText) {
  for (std::size_t offset = 0; offset < kOffsets; ++offset) {
    SCOPED_TRACE("offset " + std::to_string(offset));
    // The argument node exists and only its text pointer is null, so the call must succeed, unlike
    // a call without any argument.
    const auto evaluate = [offset](uint32_t index) {
      HostCall call = host::LibraryCall(offset);
      call.AddNullText();
      return Evaluate(call, index);
    };
    // The date function and the DateTime function answer an empty text with different days,
    // 1721423 here and -1 below, so neither value can stand in for the other.
    EXPECT_EQ(evaluate(kDTSToDateW).Int32(0), 1721423);
    EXPECT_TRUE(evaluate(kDTSToTimeStringW).text.empty());
    EXPECT_EQ(evaluate(kDTSToSecondsW).Number(), 0);
    const Reply dateTime = evaluate(kDTSToDateTimeW);
    EXPECT_EQ(dateTime.Int32(0), -1);
    EXPECT_EQ(dateTime.Int32(4), 0);
    EXPECT_EQ(evaluate(kDTSToTimeFieldW).Int32(0), 0);
  }
}

TEST(CallContractTest, TimeStringWithoutOutputBufferAnswersArgumentMissing) {
  for (std::size_t offset = 0; offset < kOffsets; ++offset) {
    SCOPED_TRACE("offset " + std::to_string(offset));
    HostCall call = host::LibraryCall(offset);
    // The argument is complete, so the null buffer address alone must lead to the status, which is
    // the same one a missing argument gives.
    call.AddText(u"2004/02/29 13:45:07.25");
    call.ProvideNullOutputBuffer();
    EXPECT_EQ(call.Call(kDTSToTimeStringW), host_layout::kStatusArgumentMissing);
    EXPECT_TRUE(harness::WroteNothing(call));
  }
}

} // namespace
