// The host records at every address modulo 8: the argument list walk, the
// value readers and the result writers, each of which must touch exactly
// its own bytes and nothing else of the invocation or its nodes.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "core_call.h"
#include "host_call_checks.h"
#include "host_interface/uf_records.h"

namespace {

using namespace uf;

using core_test::CoreCall;
using core_test::InvocationOf;
using core_test::NodeOf;
using harness::HostCall;

constexpr std::size_t kOffsets = 8;
// Node indexes start at 0, so a negative number can stand for "no node" in the expected column.
constexpr int kNull = -1;

struct WalkCase {
  std::size_t nodes;
  uint16_t position;
  int expected; // node index, or kNull
};

// Position p follows p - 1 links, so in a list of three nodes position 3 gives index 2, and
// position 4 runs off the end and gives null. Position 0 asks for more links than these short
// lists have, so it ends at null here too.
constexpr WalkCase kWalkCases[] = {
    {0, 1, kNull}, {0, 2, kNull}, {0, 0, kNull}, {1, 1, 0},     {1, 2, kNull}, {1, 0, kNull},
    {3, 1, 0},     {3, 2, 1},     {3, 3, 2},     {3, 4, kNull}, {3, 0, kNull}, {3, 65535, kNull},
};

TEST(GetArgumentTest, PositionCountsNodesFromOne) {
  for (const WalkCase& c : kWalkCases) {
    for (std::size_t offset = 0; offset < kOffsets; ++offset) {
      SCOPED_TRACE(testing::Message()
                   << c.nodes << " nodes, position " << c.position << ", offset " << offset);
      HostCall records = CoreCall(offset);
      for (std::size_t i = 0; i < c.nodes; ++i) {
        records.AddDateTime(static_cast<int32_t>(i), 0);
      }
      // The walk is judged by the node's address, not its content, so a copy or a neighbour with
      // equal values would not pass.
      const UFArgument* expected =
          c.expected == kNull ? nullptr : NodeOf(records, static_cast<std::size_t>(c.expected));
      EXPECT_EQ(GetArgument(InvocationOf(records), c.position), expected);
    }
  }
}

// The 16-bit count wraps: position 0 follows 65535 links.
TEST(GetArgumentTest, PositionZeroReachesNode65536) {
  constexpr std::size_t kNodes = 65536;
  HostCall records = CoreCall(5, kNodes);
  for (std::size_t i = 0; i < kNodes; ++i) {
    records.AddDateTime(static_cast<int32_t>(i), 0);
  }
  // Position 0 follows 65535 links and lands on index 65535, the last node. Position 65535 follows
  // 65534 links and lands on the node before it.
  EXPECT_EQ(GetArgument(InvocationOf(records), 0), NodeOf(records, kNodes - 1));
  EXPECT_EQ(GetArgument(InvocationOf(records), 65535), NodeOf(records, kNodes - 2));
}

TEST(ArgumentValueTest, DateTimeAndTextAreReadAtEveryAddress) {
  for (std::size_t offset = 0; offset < kOffsets; ++offset) {
    SCOPED_TRACE(testing::Message() << "offset " << offset);
    HostCall records = CoreCall(offset);
    // The two values differ only in their top byte in memory, FE FF FF FF against FE FF FF 7F.
    // Reading the fields in the wrong order, or one byte off, therefore gives a wrong number.
    records.AddDateTime(-2, 0x7FFFFFFE);
    records.AddText(u"2004/02/29");
    records.AddNullText();
    EXPECT_EQ(ArgumentDayNumber(NodeOf(records, 0)), -2);
    EXPECT_EQ(ArgumentSecondsOfDay(NodeOf(records, 0)), 0x7FFFFFFE);
    EXPECT_EQ(std::u16string(ArgumentText(NodeOf(records, 1))), u"2004/02/29");
    // A null text pointer reads as the empty text.
    ASSERT_NE(ArgumentText(NodeOf(records, 2)), nullptr);
    EXPECT_EQ(ArgumentText(NodeOf(records, 2))[0], u'\0');
  }
}

// The length of `bytes` is also the limit on what the writer may touch: four bytes for Date and
// Time, eight for DateTime and Number.
struct WriterCase {
  const char* name;
  UFStatus (*write)(UFInvocation*);
  std::vector<unsigned char> bytes; // result area bytes 0.. as the host reads them
};

const WriterCase kWriterCases[] = {
    {"Date",
     [](UFInvocation* invocation) -> UFStatus {
       StoreInt32Result(invocation, 0x12345678);
       return UFStatusOk;
     },
     {0x78, 0x56, 0x34, 0x12}},
    {"Time",
     [](UFInvocation* invocation) -> UFStatus {
       StoreInt32Result(invocation, -1);
       return UFStatusOk;
     },
     {0xFF, 0xFF, 0xFF, 0xFF}},
    {"DateTime",
     [](UFInvocation* invocation) -> UFStatus {
       // The day number comes first and the seconds follow at byte 4, both with the low byte
       // first. 0x01020304 is therefore expected as 04 03 02 01, and -2 as FE FF FF FF.
       StoreDateTimeResult(invocation, 0x01020304, -2);
       return UFStatusOk;
     },
     {0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF}},
    {"Number",
     [](UFInvocation* invocation) -> UFStatus {
       // As an IEEE double -1.5 is 0xBFF8000000000000, so only the last two bytes in memory are
       // not zero.
       StoreNumberResult(invocation, -1.5);
       return UFStatusOk;
     },
     {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0xBF}},
};

TEST(ResultWriterTest, EachTypeWritesOnlyItsBytesAtEveryAddress) {
  for (const WriterCase& c : kWriterCases) {
    for (std::size_t offset = 0; offset < kOffsets; ++offset) {
      SCOPED_TRACE(testing::Message() << c.name << " at offset " << offset);
      HostCall records = CoreCall(offset);
      records.AddDateTime(1, 2);
      core_test::RunRoutine(records, c.write);
      std::vector<unsigned char> area = records.ResultArea();
      // Cuts the area down to the bytes this type owns. What lies behind them is left to the
      // WroteOnly check, which gets the same length.
      area.resize(c.bytes.size());
      EXPECT_EQ(area, c.bytes);
      EXPECT_TRUE(harness::WroteOnly(records, c.bytes.size()));
    }
  }
}

TEST(ResultWriterTest, OutputBufferAddressIsReadAtEveryAddress) {
  for (std::size_t offset = 0; offset < kOffsets; ++offset) {
    SCOPED_TRACE(testing::Message() << "offset " << offset);
    HostCall records = CoreCall(offset);
    records.ProvideOutputBuffer();
    const char16_t* buffer = ResultTextBuffer(InvocationOf(records));
    // The expected address is read straight from byte 2 of the invocation, without the library's
    // own reader. The null check after it rules out a match between two null pointers.
    EXPECT_EQ(buffer, host_layout::LoadAt<char16_t*>(records.Invocation(), 2));
    EXPECT_NE(buffer, nullptr);
  }
}

} // namespace
