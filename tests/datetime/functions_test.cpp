// The eight formula functions called through UF12CallFunction on host
// records at every address modulo 8: each case's results, and no write
// outside the result (or the output buffer's 511 units).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "catalog_functions.h"
#include "core_call.h"
#include "function_cases.h"
#include "host_call_checks.h"

namespace {

using namespace catalog;
using core_test::CoreCall;
using harness::HostCall;
using harness::Printable;

constexpr std::size_t kOffsets = 8;

// Runs `index` on prepared records and expects success and no write beyond
// the function's result.
HostCall& Evaluate(HostCall& records, uint32_t index) {
  // The buffer has to be in place before Call, because kDTSToTimeStringW answers
  // UFStatusArgumentMissing when it is null.
  if (WritesText(index)) {
    records.ProvideOutputBuffer();
  }
  // These are EXPECT checks because gtest's ASSERT macros need a void function; after a failure
  // the caller still goes on to read the result.
  EXPECT_EQ(records.Call(index), UFStatusOk);
  EXPECT_TRUE(harness::WroteOnlyResultOf(records, index));
  return records;
}

// The call is already made when the constructor returns, so records holds the finished result. It
// stays a member, which lets a test read several results from one call, as the DateTime checks do.
struct TextCall {
  HostCall records;
  TextCall(uint32_t index, std::u16string_view text, std::size_t offset) : records(CoreCall(offset)) {
    records.AddText(text);
    Evaluate(records, index);
  }
};

int32_t Date(std::u16string_view text, std::size_t offset) {
  return TextCall(kDTSToDateW, text, offset).records.ResultInt32(0);
}
std::string TimeString(std::u16string_view text, std::size_t offset) {
  // The temporary TextCall lives to the end of the full expression, so the output is still there
  // while Printable builds its string.
  return Printable(TextCall(kDTSToTimeStringW, text, offset).records.OutputText());
}
// The result is a double compared in hundredths of a second, hence ResultNumber rather than
// ResultInt32.
double Hundredths(std::u16string_view text, std::size_t offset) {
  return TextCall(kDTSToSecondsW, text, offset).records.ResultNumber();
}
int32_t TimeField(std::u16string_view text, std::size_t offset) {
  return TextCall(kDTSToTimeFieldW, text, offset).records.ResultInt32(0);
}

std::string Trace(std::u16string_view text, std::size_t offset) {
  return "text \"" + Printable(text) + "\" at offset " + std::to_string(offset);
}

TEST(StringFunctionsTest, FullLayoutTexts) {
  for (const auto& c : function_cases::kFullCases) {
    for (std::size_t offset = 0; offset < kOffsets; ++offset) {
      SCOPED_TRACE(Trace(c.text, offset));
      EXPECT_EQ(Date(c.text, offset), c.date);
      EXPECT_EQ(TimeString(c.text, offset), Printable(c.timeString));
      EXPECT_EQ(Hundredths(c.text, offset), c.hundredths);
      // Day and seconds come from the same call: the DateTime result holds two int32_t values, the
      // day read at 0 and the seconds at 4.
      const TextCall dateTime(kDTSToDateTimeW, c.text, offset);
      EXPECT_EQ(dateTime.records.ResultInt32(0), c.dateTimeDay);
      EXPECT_EQ(dateTime.records.ResultInt32(4), c.dateTimeSeconds);
      EXPECT_EQ(TimeField(c.text, offset), c.timeField);
    }
  }
}

TEST(StringFunctionsTest, DateScan) {
  for (const auto& c : function_cases::kDateCases) {
    for (std::size_t offset = 0; offset < kOffsets; ++offset) {
      EXPECT_EQ(Date(c.text, offset), c.date) << Trace(c.text, offset);
    }
  }
}

TEST(StringFunctionsTest, TimePartFromPositionEleven) {
  for (const auto& c : function_cases::kTimePartCases) {
    for (std::size_t offset = 0; offset < kOffsets; ++offset) {
      SCOPED_TRACE(Trace(c.text, offset));
      EXPECT_EQ(TimeString(c.text, offset), Printable(c.timeString));
      EXPECT_EQ(Hundredths(c.text, offset), c.hundredths);
    }
  }
}

TEST(StringFunctionsTest, FixedPositionFields) {
  for (const auto& c : function_cases::kFieldCases) {
    for (std::size_t offset = 0; offset < kOffsets; ++offset) {
      SCOPED_TRACE(Trace(c.text, offset));
      const TextCall dateTime(kDTSToDateTimeW, c.text, offset);
      EXPECT_EQ(dateTime.records.ResultInt32(0), c.day);
      EXPECT_EQ(dateTime.records.ResultInt32(4), c.seconds);
      // The time-field function and the second half of the DateTime must agree, so both are held
      // to the same expected seconds.
      EXPECT_EQ(TimeField(c.text, offset), c.seconds);
    }
  }
}

// Time parts around the 510-unit cut, of units that differ from their
// neighbours so that a shifted copy shows; the output buffer's canaries
// past its 511 units must survive.
TEST(StringFunctionsTest, TimeStringIsCutAfter510Units) {
  // 509 and 510 units must come back whole, 511 is the first length to lose a unit, and 600 lies
  // well past the cut.
  for (const std::size_t length : {509u, 510u, 511u, 600u}) {
    std::u16string part;
    for (std::size_t i = 0; i < length; ++i) {
      // The letters repeat only every 26 units, so a block of 8 or 16 units copied one block off
      // changes the text: unit 16 is 'Q', not 'A'.
      part += static_cast<char16_t>(u'A' + i % 26);
    }
    for (const std::size_t offset : {0u, 5u}) {
      SCOPED_TRACE(testing::Message() << "time part of " << length << " units at offset " << offset);
      // The date and its blank fill positions 0 to 10, which makes position 11 the first unit of
      // the time part.
      const TextCall call(kDTSToTimeStringW, u"2004/02/29 " + part, offset);
      EXPECT_TRUE(call.records.OutputText() ==
                  part.substr(0, std::min(length, function_cases::kTimeStringLimit)));
    }
  }
}

TEST(DateTimeFunctionsTest, ValueTakenApart) {
  for (const auto& c : function_cases::kDateTimeCases) {
    for (std::size_t offset = 0; offset < kOffsets; ++offset) {
      SCOPED_TRACE(testing::Message()
                   << "DateTime " << c.dayNumber << ", " << c.secondsOfDay << " at offset " << offset);
      for (const uint32_t index : {kDateTimeToDate, kDateTimeToTime, kDateTimeToSeconds}) {
        // Each function gets fresh records, so that no result or write of the one before can
        // satisfy its checks.
        HostCall records = CoreCall(offset);
        records.AddDateTime(c.dayNumber, c.secondsOfDay);
        Evaluate(records, index);
        if (index == kDateTimeToSeconds) {
          EXPECT_EQ(records.ResultNumber(), c.hundredths);
        } else {
          EXPECT_EQ(records.ResultInt32(0), index == kDateTimeToDate ? c.dayNumber : c.secondsOfDay);
        }
      }
    }
  }
}

TEST(CallContractTest, NoArgumentAnswersSixAndWritesNothing) {
  for (uint32_t index = 0; index < kFunctionCount; ++index) {
    for (std::size_t offset = 0; offset < kOffsets; ++offset) {
      SCOPED_TRACE(testing::Message() << "function " << index << " at offset " << offset);
      HostCall records = CoreCall(offset);
      // The buffer is supplied for every index, so the missing argument is the only reason left
      // for the status.
      records.ProvideOutputBuffer();
      EXPECT_EQ(records.Call(index), UFStatusArgumentMissing);
      EXPECT_TRUE(harness::WroteNothing(records));
    }
  }
}

TEST(CallContractTest, TimeStringWithoutOutputBufferAnswersSixAndWritesNothing) {
  for (std::size_t offset = 0; offset < kOffsets; ++offset) {
    HostCall records = CoreCall(offset);
    records.AddText(u"2004/02/29 13:45:07.25");
    // Here the text is present and only the buffer is null, the reverse of the test above.
    records.ProvideNullOutputBuffer();
    EXPECT_EQ(records.Call(kDTSToTimeStringW), UFStatusArgumentMissing) << "offset " << offset;
    EXPECT_TRUE(harness::WroteNothing(records)) << "offset " << offset;
  }
}

TEST(CallContractTest, NullTextPointerReadsAsTheEmptyText) {
  const auto call = [](uint32_t index) {
    HostCall records = CoreCall(3);
    records.AddNullText();
    Evaluate(records, index);
    return records;
  };
  // A null pointer is no error here, since Evaluate expects UFStatusOk. The two date results
  // differ, though: 1721423 from kDTSToDateW against day -1 from kDTSToDateTimeW.
  EXPECT_EQ(call(kDTSToDateW).ResultInt32(0), 1721423);
  EXPECT_TRUE(call(kDTSToTimeStringW).OutputText().empty());
  EXPECT_EQ(call(kDTSToSecondsW).ResultNumber(), 0);
  const HostCall dateTime = call(kDTSToDateTimeW);
  EXPECT_EQ(dateTime.ResultInt32(0), -1);
  EXPECT_EQ(dateTime.ResultInt32(4), 0);
  EXPECT_EQ(call(kDTSToTimeFieldW).ResultInt32(0), 0);
}

} // namespace
