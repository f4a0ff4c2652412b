// The catalog, the memory-calculation and message entry points and the
// version, read through the exports the way a host reads them.

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "case_records.h"
#include "catalog_functions.h"
#include "function_cases.h"
#include "library_calls.h"

namespace {

using harness::HostCall;
using harness::Printable;
using host::Library;
using host_layout::LoadAt;
using namespace catalog;

// Drives the library through its entry points and checks the raw bytes it hands back. The catalog
// tests follow the header's pointer to an array of fixed-length entries, compare the fields at
// literal offsets with expected tables, and then call functions by the index each entry carries.
// The other tests pass out-of-range indexes, null requests and guarded records, and check both the
// answer and that the host's bytes stay unchanged.
constexpr std::size_t kEntryLength = 44;
constexpr std::size_t kDescriptionCapacity = 150;

// Entries are packed at 44 bytes: four 8-byte pointers, a 32-bit index and four 16-bit fields. As
// 44 is not a multiple of eight, the pointers cannot be aligned in every entry, so fields are read
// through LoadAt and never by casting to a struct.
const unsigned char* Entry(const unsigned char* entries, std::size_t k) { return entries + kEntryLength * k; }

const char16_t* TextField(const unsigned char* entry, std::size_t offset) {
  return LoadAt<const char16_t*>(entry, offset);
}

// The text at `text`, which must be terminated within `limit` units.
::testing::AssertionResult HoldsText(const char16_t* text, std::u16string_view expected, std::size_t limit) {
  if (text == nullptr) {
    return ::testing::AssertionFailure() << "null text";
  }
  bool terminated = false;
  // The limit keeps a missing terminator from turning into an endless read, and it is reported as
  // its own failure before the wording is compared.
  const std::u16string read = harness::ReadText(text, limit, terminated);
  if (!terminated) {
    return ::testing::AssertionFailure() << "no terminator within " << limit << " units";
  }
  if (read != expected) {
    return ::testing::AssertionFailure() << "\"" << Printable(read) << "\"";
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult IsShortText(const char16_t* text, std::size_t limit) {
  if (text == nullptr) {
    return ::testing::AssertionFailure() << "null text";
  }
  bool terminated = false;
  // The text read is dropped: only a terminator within the limit counts here, not the wording.
  harness::ReadText(text, limit, terminated);
  return terminated ? ::testing::AssertionSuccess()
                    : ::testing::AssertionFailure() << "no terminator within " << limit << " units";
}

TEST(CatalogTest, HeaderAndEntriesCarryTheFunctionsInOrder) {
  const unsigned char* header = Library().getFunctionDefinitions();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(LoadAt<uint16_t>(header, 0), 10);
  // The pointer follows the 16-bit word directly, at offset 2 with no padding.
  const auto* entries = LoadAt<const unsigned char*>(header, 2);
  ASSERT_NE(entries, nullptr);

  for (uint32_t k = 0; k < kFunctionCount; ++k) {
    SCOPED_TRACE("entry " + std::to_string(k));
    const unsigned char* entry = Entry(entries, k);
    EXPECT_TRUE(HoldsText(TextField(entry, 0), kPrototypes[k], 64));
    EXPECT_TRUE(HoldsText(TextField(entry, 8), kTemplates[k], 64));
    EXPECT_TRUE(IsShortText(TextField(entry, 16), kDescriptionCapacity));
    EXPECT_EQ(TextField(entry, 24), nullptr);
    // The stored index must equal the entry's position, since a host passes this number back to
    // call the function.
    EXPECT_EQ(LoadAt<uint32_t>(entry, 32), k);
    EXPECT_EQ(LoadAt<uint16_t>(entry, 36), 0); // attributeA
    EXPECT_EQ(LoadAt<uint16_t>(entry, 38), 0); // attributeB
    EXPECT_EQ(LoadAt<uint16_t>(entry, 40), 0); // no memory-calculation routine
    EXPECT_EQ(LoadAt<uint16_t>(entry, 42), 0);
  }
  // One entry past the last function ends the list with a null prototype, so the array holds nine
  // entries for eight functions.
  EXPECT_EQ(TextField(Entry(entries, kFunctionCount), 0), nullptr);
}

TEST(CatalogTest, SecondRequestHandsOutTheSameCatalog) {
  const unsigned char* first = Library().getFunctionDefinitions();
  ASSERT_NE(first, nullptr);
  const auto* entries = LoadAt<const unsigned char*>(first, 2);
  // A byte copy, end entry included, is taken before the second request. Both requests must return
  // the same address, so comparing the array with itself afterwards would not show a change made
  // in place.
  const std::vector<unsigned char> arrayBefore(entries, entries + kEntryLength * (kFunctionCount + 1));

  const unsigned char* second = Library().getFunctionDefinitions();
  EXPECT_EQ(second, first);
  EXPECT_EQ(LoadAt<uint16_t>(second, 0), 10);
  EXPECT_EQ(LoadAt<const unsigned char*>(second, 2), entries);
  // Nothing rebuilt: every text pointer is still the one handed out first.
  EXPECT_EQ(std::vector<unsigned char>(entries, entries + arrayBefore.size()), arrayBefore);
}

// The index in each entry reaches the routine its prototype names: the
// call gives the results of that function's cases (function_cases.h).
TEST(CatalogTest, EachEntryIndexCallsTheFunctionItNames) {
  const auto* entries = LoadAt<const unsigned char*>(Library().getFunctionDefinitions(), 2);
  for (uint32_t k = 0; k < kFunctionCount; ++k) {
    SCOPED_TRACE(Printable(kPrototypes[k]));
    const unsigned char* entry = Entry(entries, k);
    ASSERT_TRUE(HoldsText(TextField(entry, 0), kPrototypes[k], 64));
    for (const function_cases::Call& c : function_cases::CasesOf(kFunctionNames[k])) {
      HostCall call = host::LibraryCall(k);
      harness::AddCaseArgument(call, k, c);
      if (WritesText(k)) {
        call.ProvideOutputBuffer();
      }
      ASSERT_EQ(call.Call(LoadAt<uint32_t>(entry, 32)), host_layout::kStatusOk);
      EXPECT_TRUE(harness::WroteOnlyResultOf(call, k));
      const std::vector<unsigned char> area = call.ResultArea();
      EXPECT_EQ(std::vector<unsigned char>(area.begin(),
                                           area.begin() + static_cast<std::ptrdiff_t>(c.result.size())),
                c.result);
      EXPECT_EQ(WritesText(k) ? call.OutputText() : u"", c.resultText);
    }
  }
}

TEST(CatalogTest, CallFunctionBeyondTheCatalogAnswersArgumentMissingAndWritesNothing) {
  for (const uint32_t index : {uint32_t{kFunctionCount}, kFunctionCount + 1u, 255u, 0x10000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE("index " + std::to_string(index));
    HostCall call = host::LibraryCall(index % kFunctionCount);
    call.AddText(u"2004/02/29 13:45:07.25");
    call.ProvideOutputBuffer();
    EXPECT_EQ(call.Call(index), host_layout::kStatusArgumentMissing);
    EXPECT_TRUE(harness::WroteNothing(call));
  }
}

TEST(MemCalcTest, EveryIndexAnswersNoMemCalcAndLeavesTheRequestAlone) {
  for (const uint32_t index : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 1000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE("index " + std::to_string(index));
    harness::GuardedRecord request(32, index % 8 + 1);
    const std::vector<unsigned char> before = request.Contents();
    EXPECT_EQ(Library().callMemCalcFunction(index, request.data()), host_layout::kStatusNoMemCalc);
    EXPECT_EQ(request.Contents(), before);
    EXPECT_TRUE(request.GuardsIntact());
    // A null request must get the same answer, so the routine cannot depend on reading the record.
    EXPECT_EQ(Library().callMemCalcFunction(index, nullptr), host_layout::kStatusNoMemCalc);
  }
}

// The message text for `messageIndex`, asked for through a record at an
// odd address whose host bytes must stay as they were.
const char16_t* Message(uint16_t messageIndex) {
  harness::GuardedRecord errorInfo(host_layout::kErrorInfoLength, 3);
  host_layout::StoreAt(errorInfo.data(), host_layout::kErrorInfoMessageIndex, messageIndex);
  const std::vector<unsigned char> before = errorInfo.Contents();
  const char16_t* text = Library().errorRecovery(errorInfo.data());
  // EXPECT is used because ASSERT returns without a value and does not compile in a function that
  // returns one. The record is gone once this returns, so the text must not live in it.
  EXPECT_EQ(errorInfo.Contents(), before);
  EXPECT_TRUE(errorInfo.GuardsIntact());
  return text;
}

TEST(ErrorRecoveryTest, MessageZeroIsNoError) { EXPECT_TRUE(HoldsText(Message(0), u"No Error.", 64)); }

TEST(ErrorRecoveryTest, DescriptionMessagesAreTheLibrarysOwnTextsNotCopies) {
  const auto* entries = LoadAt<const unsigned char*>(Library().getFunctionDefinitions(), 2);
  // Message 0 is taken by "No Error.", so message k pairs with catalog entry k - 1.
  for (uint16_t k = 1; k <= kFunctionCount; ++k) {
    SCOPED_TRACE("message " + std::to_string(k));
    const char16_t* text = Message(k);
    EXPECT_TRUE(IsShortText(text, kDescriptionCapacity));
    // Asking twice must give the same address, which rules out a fresh copy for each request.
    EXPECT_EQ(Message(k), text);
    // The neighbour wraps round: message 1 is compared with 2, and message 8 with 1.
    EXPECT_NE(text, Message(static_cast<uint16_t>(k % kFunctionCount + 1)));
    EXPECT_NE(text, TextField(Entry(entries, k - 1u), 16));
  }
}

TEST(ErrorRecoveryTest, MessageIndexesBeyondTheTableGiveTheEmptyText) {
  for (const int index :
       {static_cast<int>(kFunctionCount) + 1, static_cast<int>(kFunctionCount) + 2, 150, 0x8000, 0xFFFF}) {
    SCOPED_TRACE("message " + std::to_string(index));
    // With a limit of one unit, the terminator must be the very first unit; a null pointer fails.
    EXPECT_TRUE(HoldsText(Message(static_cast<uint16_t>(index)), u"", 1));
  }
}

// 12 * 256 = 0x0C00, with zero in the low byte.
TEST(VersionTest, VersionIsTwelveInTheHighByte) { EXPECT_EQ(Library().getVersion(), 0x0C00); }

} // namespace
