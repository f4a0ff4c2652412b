// The formula functions called through UF12CallFunction as a host
// calls them, on either call path (call_path.h): records at every address
// modulo 8, guarded, and every host byte outside the result checked
// afterwards. Each call's reply holds its status and the first byte it
// changed outside its result, so that a comparison with what a function
// gives checks all three.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "call_path.h"
#include "case_records.h"
#include "catalog_functions.h"
#include "function_cases.h"
#include "host_call_checks.h"

namespace {

using namespace catalog;
using harness::HostCall;
using harness::Printable;

constexpr std::size_t kOffsets = 8;
constexpr int32_t kStatusOk = 0;
constexpr int32_t kStatusArgumentMissing = 6;

// What one call did: its status, the first host byte it changed outside its
// result (empty when none), the result bytes it may write and, for the
// String function, the text in the output buffer.
struct Reply {
  int32_t status;
  std::string strayWrite;
  std::vector<unsigned char> result;
  std::u16string text;

  int32_t Int32(std::size_t within) const {
    int32_t value = 0;
    std::memcpy(&value, result.data() + within, sizeof value);
    return value;
  }
  bool operator==(const Reply& other) const {
    return status == other.status && strayWrite == other.strayWrite && result == other.result &&
           text == other.text;
  }
};

void PrintTo(const Reply& reply, std::ostream* out) {
  *out << "status " << reply.status;
  if (!reply.strayWrite.empty()) {
    *out << ", " << reply.strayWrite;
  }
  // The result read as each kind that has its size.
  if (reply.result.size() == 4) {
    *out << ", result " << reply.Int32(0);
  } else if (reply.result.size() == 8) {
    double number = 0;
    std::memcpy(&number, reply.result.data(), sizeof number);
    *out << ", result " << reply.Int32(0) << " and " << reply.Int32(4) << " or the Number " << number;
  }
  *out << ", text \"" << Printable(reply.text) << '"';
}

// The replies of a call that succeeded and wrote its result alone.
Reply Gives(int32_t value) { return {kStatusOk, "", function_cases::ResultBytes(value), u""}; }
Reply Gives(double number) { return {kStatusOk, "", function_cases::ResultBytes(number), u""}; }
Reply GivesDateTime(int32_t dayNumber, int32_t secondsOfDay) {
  return {kStatusOk, "", function_cases::ResultBytes(dayNumber, secondsOfDay), u""};
}
Reply GivesText(std::u16string_view text) { return {kStatusOk, "", {}, std::u16string(text)}; }

// Calls `index` on prepared records, with an output buffer for the String
// function.
Reply Call(HostCall& records, uint32_t index) {
  if (WritesText(index)) {
    records.ProvideOutputBuffer();
  }
  const int32_t status = records.Call(index);
  const std::vector<unsigned char> area = records.ResultArea();
  return {status, records.StrayWriteOf(index),
          std::vector<unsigned char>(area.begin(),
                                     area.begin() + static_cast<std::ptrdiff_t>(kResultBytes[index])),
          WritesText(index) ? records.OutputText() : u""};
}

Reply TextCall(uint32_t index, std::u16string_view text, std::size_t offset) {
  HostCall records = call_path::Records(offset);
  records.AddText(text);
  return Call(records, index);
}

// Function `index` on a case's argument, the records at `offset`.
Reply CaseCall(uint32_t index, const function_cases::Call& c, std::size_t offset) {
  HostCall records = call_path::Records(offset);
  harness::AddCaseArgument(records, index, c);
  return Call(records, index);
}

std::string Trace(const function_cases::Call& c, std::size_t offset) {
  const std::string argument =
      c.text != nullptr ? "text \"" + Printable(c.text) + "\""
                        : "DateTime " + std::to_string(c.dayNumber) + ", " + std::to_string(c.secondsOfDay);
  return argument + " at offset " + std::to_string(offset);
}

// Every function on each of its cases (function_cases.h) at every record
// offset: the status, the result and nothing else written.
TEST(FunctionCasesTest, EachFunctionGivesTheResultOfEveryCase) {
  for (uint32_t index = 0; index < kFunctionCount; ++index) {
    SCOPED_TRACE(kFunctionNames[index]);
    const std::vector<function_cases::Call> cases = function_cases::CasesOf(kFunctionNames[index]);
    EXPECT_FALSE(cases.empty()) << kFunctionNames[index] << " has no case rows (function_cases.cpp)";
    for (const function_cases::Call& c : cases) {
      for (std::size_t offset = 0; offset < kOffsets; ++offset) {
        SCOPED_TRACE(Trace(c, offset));
        EXPECT_EQ(CaseCall(index, c, offset), (Reply{kStatusOk, "", c.result, c.resultText}));
      }
    }
  }
}

// A time part of `length` units whose units differ from their neighbours,
// so a shifted or repeated copy shows.
std::u16string LongTimePart(std::size_t length) {
  std::u16string part;
  for (std::size_t i = 0; i < length; ++i) {
    part += static_cast<char16_t>(u'A' + i % 26);
  }
  return part;
}

// Time parts around the 510-unit cut; the output buffer's canaries past its
// 511 units must survive.
TEST(StringFunctionsTest, TimeStringIsCutAfterFiveHundredTenUnits) {
  for (const std::size_t length : {509u, 510u, 511u, 600u, 4000u}) {
    const std::u16string part = LongTimePart(length);
    for (const std::size_t offset : {0u, 3u, 5u, 7u}) {
      SCOPED_TRACE("time part of " + std::to_string(length) + " units at offset " + std::to_string(offset));
      EXPECT_EQ(TextCall(kDTSToTimeStringW, u"2004/02/29 " + part, offset),
                GivesText(part.substr(0, std::min(length, function_cases::kTimeStringLimit))));
    }
  }
}

TEST(StringFunctionsTest, LongTextsScanOnlyTheirLayout) {
  const std::u16string text = u"2004/02/29 13:45:07.25" + LongTimePart(600);
  EXPECT_EQ(TextCall(kDTSToDateW, text, 1), Gives(2453064));
  EXPECT_EQ(TextCall(kDTSToSecondsW, text, 1), Gives(4950725.0));
  EXPECT_EQ(TextCall(kDTSToDateTimeW, text, 1), GivesDateTime(2453064, 49507));
  EXPECT_EQ(TextCall(kDTSToTimeFieldW, text, 1), Gives(49507));
}

// Every function gets an output buffer, which none may touch.
TEST(CallContractTest, NoArgumentAnswersArgumentMissingAndWritesNothing) {
  for (uint32_t index = 0; index < kFunctionCount; ++index) {
    for (std::size_t offset = 0; offset < kOffsets; ++offset) {
      SCOPED_TRACE("function " + std::to_string(index) + " at offset " + std::to_string(offset));
      HostCall records = call_path::Records(offset);
      records.ProvideOutputBuffer();
      EXPECT_EQ(records.Call(index), kStatusArgumentMissing);
      EXPECT_TRUE(harness::WroteNothing(records));
    }
  }
}

TEST(CallContractTest, SecondArgumentIsIgnored) {
  for (uint32_t index = 0; index < kFunctionCount; ++index) {
    SCOPED_TRACE("function " + std::to_string(index));
    HostCall single = call_path::Records(5);
    HostCall pair = call_path::Records(5);
    if (TakesText(index)) {
      single.AddText(u"2004/02/29 13:45:07.25");
      pair.AddText(u"2004/02/29 13:45:07.25");
      pair.AddText(u"1999/12/31 23:59:59.99");
    } else {
      single.AddDateTime(2453064, 49507);
      pair.AddDateTime(2453064, 49507);
      pair.AddDateTime(2451543, 86399);
    }
    pair.AddNullText();
    const Reply one = Call(single, index);
    EXPECT_EQ(one.status, kStatusOk);
    EXPECT_EQ(Call(pair, index), one);
  }
}

TEST(CallContractTest, NullTextPointerReadsAsTheEmptyText) {
  for (std::size_t offset = 0; offset < kOffsets; ++offset) {
    SCOPED_TRACE("offset " + std::to_string(offset));
    const auto call = [offset](uint32_t index) {
      HostCall records = call_path::Records(offset);
      records.AddNullText();
      return Call(records, index);
    };
    EXPECT_EQ(call(kDTSToDateW), Gives(1721423));
    EXPECT_EQ(call(kDTSToTimeStringW), GivesText(u""));
    EXPECT_EQ(call(kDTSToSecondsW), Gives(0.0));
    EXPECT_EQ(call(kDTSToDateTimeW), GivesDateTime(-1, 0));
    EXPECT_EQ(call(kDTSToTimeFieldW), Gives(0));
  }
}

TEST(CallContractTest, TimeStringWithoutOutputBufferAnswersArgumentMissing) {
  for (std::size_t offset = 0; offset < kOffsets; ++offset) {
    SCOPED_TRACE("offset " + std::to_string(offset));
    HostCall records = call_path::Records(offset);
    records.AddText(u"2004/02/29 13:45:07.25");
    records.ProvideNullOutputBuffer();
    EXPECT_EQ(records.Call(kDTSToTimeStringW), kStatusArgumentMissing);
    EXPECT_TRUE(harness::WroteNothing(records));
  }
}

} // namespace
