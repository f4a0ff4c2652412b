// The eight formula functions called through UF12CallFunction as a host
// calls them: records at every address modulo 8, guarded, texts of their
// exact length, and every host byte outside the result checked afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "host_invocation.h"

namespace {

using host::HostCall;

enum FunctionIndex : uint32_t {
  kDTSToDateW,
  kDTSToTimeStringW,
  kDTSToSecondsW,
  kDTSToDateTimeW,
  kDTSToTimeFieldW,
  kDateTimeToDate,
  kDateTimeToTime,
  kDateTimeToSeconds,
  kFunctionCount
};

// How many bytes of the result area each function writes; the String
// function writes into the host's output buffer instead.
struct ResultShape {
  std::size_t written;
  bool text;
};
constexpr ResultShape kShapes[kFunctionCount] = {
    {4, false}, {0, true}, {8, false}, {8, false}, {4, false}, {4, false}, {4, false}, {8, false},
};

constexpr std::size_t kOffsets = 8;

struct Reply {
  int32_t status;
  std::vector<unsigned char> resultArea;
  std::u16string text;

  int32_t Int32(std::size_t within) const { return host::LoadAt<int32_t>(resultArea.data(), within); }
  double Number() const { return host::LoadAt<double>(resultArea.data(), 0); }
};

// Calls `index` on a prepared call and checks that it succeeded and wrote
// nothing but its result.
Reply Evaluate(HostCall& call, uint32_t index) {
  if (kShapes[index].text) {
    call.ProvideOutputBuffer();
  }
  const int32_t status = call.Call(index);
  EXPECT_EQ(status, host::kStatusOk);
  EXPECT_TRUE(call.WroteOnly(kShapes[index].written));
  return {status, call.ResultArea(), call.OutputText()};
}

Reply EvaluateText(uint32_t index, std::u16string_view text, std::size_t offset) {
  HostCall call(offset);
  call.AddText(text);
  return Evaluate(call, index);
}

Reply EvaluateDateTime(uint32_t index, int32_t dayNumber, int32_t secondsOfDay, std::size_t offset) {
  HostCall call(offset);
  call.AddDateTime(dayNumber, secondsOfDay);
  return Evaluate(call, index);
}

std::string Trace(std::u16string_view text, std::size_t offset) {
  return "text \"" + host::Printable(text) + "\" at offset " + std::to_string(offset);
}

// Texts that every string function reads within the text.
struct FullCase {
  const char16_t* text;
  int32_t date;
  const char16_t* timeString;
  double hundredths;
  int32_t dateTimeDay;
  int32_t dateTimeSeconds;
  int32_t timeField;
};

constexpr FullCase kFullCases[] = {
    {u"2004/02/29 13:45:07.25", 2453064, u"13:45:07.25", 4950725, 2453064, 49507, 49507},
    {u"2004/02/29 13:45:07", 2453064, u"13:45:07", 4950700, 2453064, 49507, 49507},
    {u"2004/02/29 00:00:00.00", 2453064, u"00:00:00.00", 0, 2453064, 0, 0},
    {u"2000/02/29 23:59:59.99", 2451603, u"23:59:59.99", 8639999, 2451603, 86399, 86399},
    {u"2004/02/29T13:45:07", 2453064, u"13:45:07", 4950700, 2453064, 49507, 49507},
    {u"2004-02-29 13:45:07", 2453005, u"13:45:07", 4950700, 2453064, 49507, 49507},
    {u"2004/2/9 08:30:00.00", 2453044, u":30:00.00", 0, -1, 0, 0},
    {u"1900/02/29 00:00:00", -1, u"00:00:00", 0, -1, 0, 0},
    {u"2004/02/29 24:00:00", 2453064, u"24:00:00", 8640000, 2453064, -1, -1},
    {u"2004/02/29 13:45:60", 2453064, u"13:45:60", 4956000, 2453064, -1, -1},
    {u"2004/02/29 99:99:99.99", 2453064, u"99:99:99.99", 36243999, 2453064, -1, -1},
    {u"2004/02/29 -1:45:07", 2453064, u"-1:45:07", -89300, 2453064, -1, -1},
    {u"abcdefghijklmnopqrs", 1721423, u"lmnopqrs", 0, -1, 0, 0},
};

TEST(StringFunctionsTest, FullLayoutTextsGiveEveryResult) {
  for (const FullCase& c : kFullCases) {
    for (std::size_t offset = 0; offset < kOffsets; ++offset) {
      SCOPED_TRACE(Trace(c.text, offset));
      EXPECT_EQ(EvaluateText(kDTSToDateW, c.text, offset).Int32(0), c.date);
      EXPECT_EQ(host::Printable(EvaluateText(kDTSToTimeStringW, c.text, offset).text),
                host::Printable(c.timeString));
      EXPECT_EQ(EvaluateText(kDTSToSecondsW, c.text, offset).Number(), c.hundredths);
      const Reply dateTime = EvaluateText(kDTSToDateTimeW, c.text, offset);
      EXPECT_EQ(dateTime.Int32(0), c.dateTimeDay);
      EXPECT_EQ(dateTime.Int32(4), c.dateTimeSeconds);
      EXPECT_EQ(EvaluateText(kDTSToTimeFieldW, c.text, offset).Int32(0), c.timeField);
    }
  }
}

struct DateCase {
  const char16_t* text;
  int32_t date;
};

// The date scan: defaults for fields not read, white space skipped before
// a number only, widths counted with the sign, ASCII classes only.
constexpr DateCase kDateCases[] = {
    {u"2004/02/29", 2453064},
    {u"2004/2/9", 2453044},
    {u"2004/ 2/ 9", 2453044},
    {u" 2004/02/29", 2453064},
    {u"\t2004/02/29", 2453064},
    {u"2004 /02/29", 2453005},
    {u"2004-02-29", 2453005},
    {u"2004/02", 2453036},
    {u"2004", 2453005},
    {u"99999/01/01", 5373119},
    {u"+200/1/1", 1794107},
    {u"-4713/01/01", 1549391}, // the year is cut to -471
    {u"2004/13/01", -1},
    {u"2004/02/30", -1},
    {u"2004/-2/01", -1},
    {u"2004/02/-1", -1},
    {u"abc", 1721423},
    {u"", 1721423},
    {u"   ", 1721423},
    {u"\u00A02004/02/29", 1721423},           // no-break space is not white space
    {u"\u30002004/02/29", 1721423},           // nor is the ideographic space
    {u"\uFF12\uFF10\uFF10\uFF14/02/29", 1721423}, // full-width digits are not digits
    {u"2004/\u00A02/09", 2453005},
};

TEST(StringFunctionsTest, DateScanReadsYearMonthDayWithDefaults) {
  for (const DateCase& c : kDateCases) {
    for (std::size_t offset = 0; offset < kOffsets; ++offset) {
      SCOPED_TRACE(Trace(c.text, offset));
      EXPECT_EQ(EvaluateText(kDTSToDateW, c.text, offset).Int32(0), c.date);
    }
  }
}

struct TimePartCase {
  const char16_t* text;
  const char16_t* timeString;
  double hundredths;
};

// The time part from position 11: copied as it stands, and scanned into
// hundredths without validation. Texts of 11 units or fewer have an empty
// time part.
constexpr TimePartCase kTimePartCases[] = {
    {u"2004/02/29 13:45:07.5", u"13:45:07.5", 4950705},
    {u"2004/02/29 13:45:07.50", u"13:45:07.50", 4950750},
    {u"2004/02/29 13:45:07.123", u"13:45:07.123", 4950712},
    {u"2004/02/29 13:45", u"13:45", 4950000},
    {u"2004/02/29 13", u"13", 4680000},
    {u"2004/02/29 134:45:07", u"134:45:07", 4680000},
    {u"2004/02/29 +1:+2:+3.+4", u"+1:+2:+3.+4", 372304},
    {u"2004/02/29 -0:-1:-2.-3", u"-0:-1:-2.-3", -6203},
    {u"2004/02/29 13 :45", u"13 :45", 4680000},
    {u"2004/02/29 13: 45", u"13: 45", 4950000},
    {u"2004/02/29 \t13:45", u"\t13:45", 4950000},
    {u"2004/02/29 \u300013:45", u"\u300013:45", 0},
    {u"2004/02/29 13:45:07.25 and more", u"13:45:07.25 and more", 4950725},
    {u"2004/02/29 ", u"", 0},
    {u"2004/02/29", u"", 0},
    {u"2004", u"", 0},
    {u"", u"", 0},
};

TEST(StringFunctionsTest, TimePartIsCopiedAndScannedFromPositionEleven) {
  for (const TimePartCase& c : kTimePartCases) {
    for (std::size_t offset = 0; offset < kOffsets; ++offset) {
      SCOPED_TRACE(Trace(c.text, offset));
      EXPECT_EQ(host::Printable(EvaluateText(kDTSToTimeStringW, c.text, offset).text),
                host::Printable(c.timeString));
      EXPECT_EQ(EvaluateText(kDTSToSecondsW, c.text, offset).Number(), c.hundredths);
    }
  }
}

struct FieldCase {
  const char16_t* text;
  int32_t day;
  int32_t seconds;
};

// The fixed-position readers: each field is read on its own, separators
// are never looked at, a field without a digit reads 0, and a field at or
// past the end of the text is empty.
constexpr FieldCase kFieldCases[] = {
    {u"2004/02/29 07:45:07", 2453064, 27907},
    {u"2004/02/29 7::45:07", 2453064, 27907},      // "7:" reads 7
    {u"2004/02/29  7:45:07", 2453064, 27907},      // " 7" reads 7
    {u"2004/02/29 \v7:45:07", 2453064, 27907},
    {u"2004/02/29 +5:45:07", 2453064, 20707},
    {u"2004/02/29 -1:45:07", 2453064, -1},
    {u"2004/02/29 :4:45:07", 2453064, 2707},       // ":4" reads 0
    {u"2004/02/29 ab:45:07", 2453064, 2707},
    {u"2004/02/29 \u00A07:45:07", 2453064, 2707},
    {u"2004/02/29 \uFF11\uFF13:45:07", 2453064, 2707},
    {u"0009/01/01 00:00:00", 1724345, 0},
    {u"+200/01/01 00:00:00", 1794107, 0},
    {u"2004/-2/29 13:45:07", -1, 49507},
    {u"2004x02x29x13x45x07", 2453064, 49507},
    {u"2004/02/29 13:45:", 2453064, 49500},
    {u"2004/02/29 13:4", 2453064, 47040},
    {u"2004/02/29 13", 2453064, 46800},
    {u"2004/02/29", 2453064, 0},
    {u"2004/02", -1, 0},
    {u"", -1, 0},
};

TEST(StringFunctionsTest, FixedPositionFieldsAreReadOneByOne) {
  for (const FieldCase& c : kFieldCases) {
    for (std::size_t offset = 0; offset < kOffsets; ++offset) {
      SCOPED_TRACE(Trace(c.text, offset));
      const Reply dateTime = EvaluateText(kDTSToDateTimeW, c.text, offset);
      EXPECT_EQ(dateTime.Int32(0), c.day);
      EXPECT_EQ(dateTime.Int32(4), c.seconds);
      EXPECT_EQ(EvaluateText(kDTSToTimeFieldW, c.text, offset).Int32(0), c.seconds);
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

TEST(StringFunctionsTest, TimeStringIsCutAfterFiveHundredTenUnits) {
  for (const std::size_t length : {509u, 510u, 511u, 600u, 4000u}) {
    const std::u16string part = LongTimePart(length);
    const std::u16string text = u"2004/02/29 " + part;
    for (const std::size_t offset : {0u, 3u, 7u}) {
      SCOPED_TRACE("time part of " + std::to_string(length) + " units at offset " + std::to_string(offset));
      const Reply reply = EvaluateText(kDTSToTimeStringW, text, offset);
      EXPECT_EQ(reply.text.size(), std::min<std::size_t>(length, 510));
      EXPECT_TRUE(reply.text == part.substr(0, 510));
    }
  }
}

TEST(StringFunctionsTest, LongTextsScanOnlyTheirLayout) {
  const std::u16string text = u"2004/02/29 13:45:07.25" + LongTimePart(600);
  EXPECT_EQ(EvaluateText(kDTSToDateW, text, 1).Int32(0), 2453064);
  EXPECT_EQ(EvaluateText(kDTSToSecondsW, text, 1).Number(), 4950725);
  EXPECT_EQ(EvaluateText(kDTSToDateTimeW, text, 1).Int32(4), 49507);
  EXPECT_EQ(EvaluateText(kDTSToTimeFieldW, text, 1).Int32(0), 49507);
}

struct DateTimeCase {
  int32_t dayNumber;
  int32_t secondsOfDay;
  double hundredths;
};

// The DateTime value functions take the value apart without validating
// it; the hundredths are 100 times the seconds, whatever they are.
constexpr DateTimeCase kDateTimeCases[] = {
    {2453064, 49507, 4950700},
    {2451544, 0, 0},
    {2453064, 3661, 366100},
    {2453064, 86399, 8639900},
    {-1, 0, 0},
    {-1, -1, -100},
    {0, 86400, 8640000},
    {13689324, -86399, -8639900},
    {INT32_MIN, INT32_MAX, 214748364700.0},
    {INT32_MAX, INT32_MIN, -214748364800.0},
};

TEST(DateTimeFunctionsTest, ValueIsTakenApartUnchecked) {
  for (const DateTimeCase& c : kDateTimeCases) {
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
      HostCall call(offset);
      if (kShapes[index].text) {
        call.ProvideOutputBuffer();
      }
      EXPECT_EQ(call.Call(index), host::kStatusArgumentMissing);
      EXPECT_TRUE(call.WroteNothing());
    }
  }
}

TEST(CallContractTest, SecondArgumentIsIgnored) {
  for (uint32_t index = 0; index < kFunctionCount; ++index) {
    SCOPED_TRACE("function " + std::to_string(index));
    const bool takesText = index < kDateTimeToDate;
    HostCall single(5);
    HostCall pair(5);
    if (takesText) {
      single.AddText(u"2004/02/29 13:45:07.25");
      pair.AddText(u"2004/02/29 13:45:07.25");
      pair.AddText(u"1999/12/31 23:59:59.99");
    } else {
      single.AddDateTime(2453064, 49507);
      pair.AddDateTime(2453064, 49507);
      pair.AddDateTime(2451543, 86399);
    }
    pair.AddNullText();
    const Reply one = Evaluate(single, index);
    const Reply two = Evaluate(pair, index);
    if (kShapes[index].text) {
      EXPECT_TRUE(two.text == one.text);
    } else {
      EXPECT_EQ(two.resultArea, one.resultArea);
    }
  }
}

TEST(CallContractTest, NullTextPointerReadsAsTheEmptyText) {
  for (std::size_t offset = 0; offset < kOffsets; ++offset) {
    SCOPED_TRACE("offset " + std::to_string(offset));
    const auto evaluate = [offset](uint32_t index) {
      HostCall call(offset);
      call.AddNullText();
      return Evaluate(call, index);
    };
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
    HostCall call(offset);
    call.AddText(u"2004/02/29 13:45:07.25");
    call.ProvideNullOutputBuffer();
    EXPECT_EQ(call.Call(kDTSToTimeStringW), host::kStatusArgumentMissing);
    EXPECT_TRUE(call.WroteNothing());
  }
}

} // namespace
