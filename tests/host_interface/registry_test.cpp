// The function table as the host sees it: the catalog byte for byte, its
// life from build to release, allocation failures at every step, and the
// four function-family entry points.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "catalog_functions.h"
#include "core_call.h"
#include "host_call_checks.h"
#include "host_interface/allocation.h"
#include "host_interface/exports.h"
#include "host_interface/library_state.h"
#include "host_interface/registry.h"
#include "host_interface/routines.h"

namespace {

using namespace uf;

using core_test::CoreCall;
using harness::HostCall;
using harness::Printable;
using host_layout::LoadAt;

using catalog::kPrototypes;
using catalog::kTemplates;

// One row more than there are functions: the last is the all-zero terminator. With eight functions
// the array takes 9 * 44 = 396 bytes.
constexpr std::size_t kEntries = catalog::kFunctionCount + 1;
// Four text addresses of 8 bytes, a 4-byte index at 32 and four 2-byte words from 36 on make 44.
// As 44 is no multiple of 8, the addresses in every second entry lie off an 8-byte boundary, so
// fields are read through LoadAt and not through a struct. These tests use the plain numbers, so a
// field that moves in the library shows up here.
constexpr std::size_t kEntryLength = 44;
constexpr std::size_t kAllocationsPerBuild =
    1 + catalog::kFunctionCount * 3; // the array, three texts per entry

// Entry text fields, in the order a build copies them.
constexpr std::size_t kPrototypeField = 0;
constexpr std::size_t kTemplateField = 8;
constexpr std::size_t kDescriptionField = 16;
constexpr std::size_t kReservedTextField = 24;
// The build copies the description before the template, although the template lies first in the
// entry. The failure test depends on this order to tell which field the n-th request belongs to.
constexpr std::size_t kCopyOrder[3] = {kPrototypeField, kDescriptionField, kTemplateField};

// A malloc-compatible allocator that records every request and can fail
// the n-th one (counted from 0).
struct AllocatorLog {
  // No run reaches this request number, so a fresh log lets every request through.
  std::size_t failAt = SIZE_MAX;
  std::vector<std::size_t> sizes;
};
// The allocator hook is a plain function that is handed only a size, so its log has to be a
// global. Tests assign it anew to restart the count from 0.
AllocatorLog Log;

// The request's number is taken before it is logged, so the first is 0. A failed request is logged
// as well, which lets the tests count attempts rather than successes.
void* RecordingAllocator(std::size_t size) {
  const std::size_t call = Log.sizes.size();
  Log.sizes.push_back(size);
  return call == Log.failAt ? nullptr : std::malloc(size);
}

std::u16string Line(const char16_t* tag, std::size_t index) {
  return std::u16string(tag) + u" line " + static_cast<char16_t>(u'1' + index);
}

// Writes straight into the library's description buffers, so a test can change the lines without a
// locale change and without an allocation. A catalog that is already built keeps its own copies
// until it is refreshed.
void SetLines(const char16_t* tag) {
  for (std::size_t i = 0; i < kFunctionCount; ++i) {
    const std::u16string line = Line(tag, i);
    line.copy(uf::State.descriptionLines[i], line.size());
    // u16string::copy writes no terminator, and a longer earlier line would otherwise show through
    // behind a shorter one.
    uf::State.descriptionLines[i][line.size()] = 0;
  }
}

// Finds the array through the address at byte 2 of the header, as a host does. A release leaves
// that address in the header, so this and the helpers built on it may be used only while a catalog
// exists.
const unsigned char* EntryAt(std::size_t index) {
  return LoadAt<unsigned char*>(uf::State.catalogHeader, 2) + index * kEntryLength;
}
const char16_t* TextAt(std::size_t index, std::size_t field) {
  return LoadAt<const char16_t*>(EntryAt(index), field);
}
// The header is a 2-byte word followed by an 8-byte address.
std::vector<unsigned char> HeaderBytes() { return {uf::State.catalogHeader, uf::State.catalogHeader + 10}; }
// This snapshot holds the addresses of the texts, not their characters. Equal snapshots mean that
// no text was moved to another block.
std::vector<unsigned char> EntryBytes() { return {EntryAt(0), EntryAt(0) + kEntries * kEntryLength}; }

// Checks entry i of a built catalog; `missing` names a text field expected
// to be null after a failed copy (or SIZE_MAX for none).
::testing::AssertionResult EntryHolds(std::size_t i, const char16_t* tag, std::size_t missing = SIZE_MAX) {
  // Listed in the order of kCopyOrder, so that one index serves both arrays.
  const std::u16string expected[3] = {kPrototypes[i], Line(tag, i), kTemplates[i]};
  for (std::size_t k = 0; k < 3; ++k) {
    const char16_t* text = TextAt(i, kCopyOrder[k]);
    if (kCopyOrder[k] == missing) {
      if (text != nullptr) {
        return ::testing::AssertionFailure() << "entry " << i << " field " << missing << " is not null";
      }
    } else if (text == nullptr || std::u16string(text) != expected[k]) {
      return ::testing::AssertionFailure()
             << "entry " << i << " field " << kCopyOrder[k] << " holds " << (text ? Printable(text) : "null");
    }
  }
  const unsigned char* entry = EntryAt(i);
  if (LoadAt<const void*>(entry, kReservedTextField) != nullptr || LoadAt<uint32_t>(entry, 32) != i ||
      LoadAt<uint16_t>(entry, 36) != 0 || LoadAt<uint16_t>(entry, 38) != 0 ||
      LoadAt<uint16_t>(entry, 40) != 0 || LoadAt<uint16_t>(entry, 42) != 0) {
    return ::testing::AssertionFailure() << "entry " << i << " has a wrong reserved text, index or word";
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult CatalogHolds(const char16_t* tag) {
  if (LoadAt<uint16_t>(uf::State.catalogHeader, 0) != 10 ||
      LoadAt<unsigned char*>(uf::State.catalogHeader, 2) != uf::State.catalogEntries) {
    return ::testing::AssertionFailure() << "header does not hold 10 and the array";
  }
  for (std::size_t i = 0; i < kFunctionCount; ++i) {
    if (auto result = EntryHolds(i, tag); !result) {
      return result;
    }
  }
  // A host may walk the entries and read any field of the terminator row.
  const unsigned char* terminator = EntryAt(kFunctionCount);
  if (const auto* set =
          std::find_if(terminator, terminator + kEntryLength, [](unsigned char b) { return b != 0; });
      set != terminator + kEntryLength) {
    // The distance from the start of the row is the offset of the first byte that is not zero.
    return ::testing::AssertionFailure() << "terminator entry byte " << (set - terminator) << " is not zero";
  }
  return ::testing::AssertionSuccess();
}

// The catalog and the lines are global and outlive a test, so each test here starts with no
// catalog, known lines and an empty log, and leaves no catalog behind.
class CatalogTest : public ::testing::Test {
protected:
  void SetUp() override {
    uf::SetLibraryAllocator(nullptr);
    uf::ReleaseCatalog();
    SetLines(u"first");
    Log = {};
    // Installed last, so that nothing done during the set-up is counted in the log.
    uf::SetLibraryAllocator(RecordingAllocator);
  }
  void TearDown() override {
    uf::SetLibraryAllocator(nullptr);
    uf::ReleaseCatalog();
  }
};

TEST_F(CatalogTest, FreshCatalogHoldsCopiesOfTheTables) {
  ASSERT_EQ(UF12GetFunctionDefinitions(), uf::State.catalogHeader);
  EXPECT_TRUE(CatalogHolds(u"first"));
  ASSERT_EQ(Log.sizes.size(), kAllocationsPerBuild);
  EXPECT_EQ(Log.sizes[0], kEntries * kEntryLength);
  for (std::size_t i = 0; i < kFunctionCount; ++i) {
    // Different addresses show that the catalog owns copies. Texts that were merely pointed at
    // would pass the content check above.
    EXPECT_NE(TextAt(i, kPrototypeField), uf::FunctionTable[i].prototype);
    EXPECT_NE(TextAt(i, kDescriptionField), uf::State.descriptionLines[i]);
    // Request 0 is the array and each entry takes three, prototype first, so entry i's prototype
    // is request 1 + 3 * i. Its size counts the terminator and two bytes per unit.
    EXPECT_EQ(Log.sizes[1 + 3 * i], (std::u16string(kPrototypes[i]).size() + 1) * 2);
  }
}

TEST_F(CatalogTest, SecondRequestHandsOutTheSameCatalog) {
  ASSERT_EQ(UF12GetFunctionDefinitions(), uf::State.catalogHeader);
  const unsigned char* array = uf::State.catalogEntries;
  const std::vector<unsigned char> entries = EntryBytes();
  // The lines change between the two requests, so a second build would show as new addresses and
  // further allocations. Picking up new lines is the work of RefreshCatalogTexts.
  SetLines(u"second");
  EXPECT_EQ(UF12GetFunctionDefinitions(), uf::State.catalogHeader);
  EXPECT_EQ(uf::State.catalogEntries, array);
  EXPECT_EQ(EntryBytes(), entries);
  EXPECT_EQ(Log.sizes.size(), kAllocationsPerBuild);
}

TEST_F(CatalogTest, ReleaseKeepsTheHeaderAndRebuildWritesItAgain) {
  ASSERT_NE(uf::BuildCatalog(), nullptr);
  const std::vector<unsigned char> header = HeaderBytes();
  uf::ReleaseCatalog();
  EXPECT_EQ(uf::State.catalogEntries, nullptr);
  // The header still holds the address of the released array, so catalogEntries, not the header,
  // tells whether a catalog exists.
  EXPECT_EQ(HeaderBytes(), header);
  SetLines(u"second");
  EXPECT_EQ(UF12GetFunctionDefinitions(), uf::State.catalogHeader);
  EXPECT_EQ(Log.sizes.size(), 2 * kAllocationsPerBuild);
  EXPECT_TRUE(CatalogHolds(u"second"));
}

TEST_F(CatalogTest, RefreshReplacesOnlyTheDescriptions) {
  ASSERT_NE(uf::BuildCatalog(), nullptr);
  const std::vector<unsigned char> header = HeaderBytes();
  std::vector<unsigned char> before = EntryBytes();
  SetLines(u"second");
  uf::RefreshCatalogTexts();
  // A refresh makes one copy per function and no new array: 25 requests for the build, then 8.
  EXPECT_EQ(Log.sizes.size(), kAllocationsPerBuild + kFunctionCount);
  EXPECT_EQ(HeaderBytes(), header);
  EXPECT_TRUE(CatalogHolds(u"second"));
  std::vector<unsigned char> after = EntryBytes();
  for (std::size_t i = 0; i < kFunctionCount; ++i) {
    for (std::size_t b = kDescriptionField; b < kDescriptionField + 8; ++b) {
      // The description addresses may differ after a refresh, so bytes 16 to 23 of each entry are
      // cleared in both snapshots. All other bytes, the terminator row included, must then match
      // exactly.
      before[i * kEntryLength + b] = after[i * kEntryLength + b] = 0;
    }
  }
  EXPECT_EQ(after, before);
}

TEST_F(CatalogTest, CatalogBuiltBeforeTheLinesCarriesEmptyDescriptions) {
  for (auto& buffer : uf::State.descriptionLines) {
    buffer[0] = 0;
  }
  ASSERT_NE(uf::BuildCatalog(), nullptr);
  for (std::size_t i = 0; i < kFunctionCount; ++i) {
    // An empty line is still copied, as a text of one terminator. Null is what a failed copy
    // leaves, so the two cases stay distinct.
    ASSERT_NE(TextAt(i, kDescriptionField), nullptr);
    EXPECT_EQ(TextAt(i, kDescriptionField)[0], u'\0');
  }
}

TEST_F(CatalogTest, RefreshAndReleaseWithoutCatalogDoNothing) {
  const std::vector<unsigned char> header = HeaderBytes();
  uf::RefreshCatalogTexts();
  uf::ReleaseCatalog();
  EXPECT_EQ(uf::State.catalogEntries, nullptr);
  EXPECT_EQ(HeaderBytes(), header);
  EXPECT_TRUE(Log.sizes.empty());
}

TEST_F(CatalogTest, EveryFailedAllocationOfABuildIsSurvived) {
  ASSERT_NE(uf::BuildCatalog(), nullptr); // the header now holds 10 and an address
  for (std::size_t failing = 0; failing < kAllocationsPerBuild; ++failing) {
    SCOPED_TRACE(testing::Message() << "allocation " << failing << " fails");
    uf::ReleaseCatalog();
    // Taken after the release and before the failing build, to show that a build which gets no
    // array leaves the header as it was.
    const std::vector<unsigned char> header = HeaderBytes();
    Log = {failing, {}};
    unsigned char* catalog = UF12GetFunctionDefinitions();
    if (failing == 0) {
      EXPECT_EQ(catalog, nullptr);
      EXPECT_EQ(uf::State.catalogEntries, nullptr);
      EXPECT_EQ(HeaderBytes(), header);
    } else {
      ASSERT_EQ(catalog, uf::State.catalogHeader);
      // Request 0 is the array, so text requests count from 1. Request 5 gives row (5 - 1) / 3 = 1
      // and place (5 - 1) % 3 = 1 in kCopyOrder, which is the description of entry 1.
      const std::size_t row = (failing - 1) / 3;
      for (std::size_t i = 0; i < kFunctionCount; ++i) {
        EXPECT_TRUE(EntryHolds(i, u"first", i == row ? kCopyOrder[(failing - 1) % 3] : SIZE_MAX));
      }
      EXPECT_EQ(TextAt(kFunctionCount, kPrototypeField), nullptr);
    }
    // Without the array the build stops after one request. A failed text does not stop it: the
    // remaining texts are still requested, 25 requests in all.
    EXPECT_EQ(Log.sizes.size(), failing == 0 ? 1 : kAllocationsPerBuild);
    uf::ReleaseCatalog();
    // Clears the planned failure. The next request must then build a whole catalog, with nothing
    // left over from the failed one.
    Log = {};
    ASSERT_EQ(UF12GetFunctionDefinitions(), uf::State.catalogHeader);
    EXPECT_TRUE(CatalogHolds(u"first"));
  }
}

TEST_F(CatalogTest, FailedRefreshCopyLeavesOnlyThatDescriptionNull) {
  ASSERT_NE(uf::BuildCatalog(), nullptr);
  for (std::size_t failing = 0; failing < kFunctionCount; ++failing) {
    SCOPED_TRACE(testing::Message() << "copy " << failing << " fails");
    // The log restarts after the build, so request k is the refresh's copy for entry k.
    Log = {failing, {}};
    SetLines(u"second");
    uf::RefreshCatalogTexts();
    for (std::size_t i = 0; i < kFunctionCount; ++i) {
      // The failed description must be null and not the old "first" text: a refresh does not fall
      // back to the earlier copy.
      EXPECT_TRUE(EntryHolds(i, u"second", i == failing ? kDescriptionField : SIZE_MAX));
    }
    Log = {};
    SetLines(u"first");
    // The next refresh also fills the field that was null, so a failed copy lasts only until then.
    uf::RefreshCatalogTexts();
    EXPECT_TRUE(CatalogHolds(u"first"));
  }
}

TEST_F(CatalogTest, DuplicateWideTextCopiesUpToTheTerminator) {
  // Lengths count UTF-16 units, not characters. The fourth text has a character outside the basic
  // plane, which takes two units, so it is 10 units long and needs (10 + 1) * 2 = 22 bytes.
  const std::u16string texts[] = {u"", u"a", u"No Error.", u"\u00E9\U0001F600\u3000 mixed",
                                  std::u16string(149, u'x')};
  for (const std::u16string& text : texts) {
    SCOPED_TRACE(Printable(text));
    Log = {};
    char16_t* copy = uf::DuplicateWideText(text.c_str());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, text.c_str());
    EXPECT_EQ(std::u16string(copy), text);
    EXPECT_EQ(Log.sizes, std::vector<std::size_t>{(text.size() + 1) * 2});
    // The caller owns the copy and gives it back through the library's own release function.
    uf::ReleaseLibraryMemory(copy);
  }
  Log = {0, {}};
  EXPECT_EQ(uf::DuplicateWideText(u"lost"), nullptr);
}

// Dispatch: each index runs the routine of its function's computation and
// result kind, as the direct call of that routine on the same records
// shows.
TEST(DispatchTest, EachIndexReachesItsRoutine) {
  using K = ResultKind;
  // Expands the function table's own rows into the routines they name, so a routine's place in
  // this array is its row number. The dispatch check below relies on those rows standing in index
  // order.
  UFStatus (*const routines[])(UFInvocation*) = {
#define DTSTRING_FUNCTION(index, name, kind, argument, computation, ...) Routine<K::k##kind, computation>,
#include "host_interface/function_table.inc"
#undef DTSTRING_FUNCTION
  };
  for (uint32_t index = 0; index < kFunctionCount; ++index) {
    SCOPED_TRACE(testing::Message() << "index " << index);
    // Both sets of records get the same offset and the same input, so the results can differ only
    // through the routine that ran. The offset changes with the index, which takes the calls
    // through different alignments.
    HostCall dispatched = CoreCall(index % 8);
    HostCall direct = CoreCall(index % 8);
    for (HostCall* records : {&dispatched, &direct}) {
      if (catalog::TakesText(index)) {
        records->AddText(u"2004/02/29 13:45:07.25");
      } else {
        records->AddDateTime(2453064, 3661);
      }
      if (catalog::WritesText(index)) {
        records->ProvideOutputBuffer();
      }
    }
    EXPECT_EQ(dispatched.Call(index), UFStatusOk);
    EXPECT_EQ(core_test::RunRoutine(direct, routines[index]), UFStatusOk);
    // A text result is compared by its characters. The result area then holds the address of each
    // record's own buffer, which is different for the two calls.
    if (catalog::WritesText(index)) {
      EXPECT_EQ(dispatched.OutputText(), direct.OutputText());
    } else {
      EXPECT_EQ(dispatched.ResultArea(), direct.ResultArea());
    }
  }
}

TEST(DispatchTest, IndexBeyondTheTableOrNoInvocationAnswersSixAndWritesNothing) {
  // The list starts at the first index past the table and ends at the largest value, where adding
  // one to the index would wrap to 0.
  for (const uint32_t index : {uint32_t{kFunctionCount}, uint32_t{kFunctionCount + 1}, 1000u, UINT32_MAX}) {
    SCOPED_TRACE(testing::Message() << "index " << index);
    HostCall records = CoreCall(3);
    records.AddText(u"2004/02/29 13:45:07.25");
    records.ProvideOutputBuffer();
    EXPECT_EQ(records.Call(index), UFStatusArgumentMissing);
    EXPECT_TRUE(harness::WroteNothing(records));
  }
  for (uint32_t index = 0; index < kFunctionCount; ++index) {
    // These indexes are all valid, so the answer comes from the missing invocation alone.
    EXPECT_EQ(UF12CallFunction(index, nullptr), UFStatusArgumentMissing);
  }
}

TEST(DispatchTest, NoFunctionHasAMemoryCalculation) {
  unsigned char request[16] = {};
  for (const uint32_t index : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 100u, UINT32_MAX}) {
    EXPECT_EQ(UF12CallMemCalcFunction(index, nullptr), UFStatusNoMemCalc) << "index " << index;
    EXPECT_EQ(UF12CallMemCalcFunction(index, request), UFStatusNoMemCalc) << "index " << index;
  }
  // The request block began as zeros and was passed with each index, so a write of any other value
  // shows here.
  EXPECT_EQ(std::vector<unsigned char>(request, request + 16), std::vector<unsigned char>(16, 0));
}

// The message index lies at byte 2 of the record. The 0xA5 fill makes a read from the wrong place
// give a number far beyond the table, and 16 bytes leave room for the index even at offset 7. The
// record is gone when this returns, so the answer must not point into it.
const char16_t* Recover(uint16_t messageIndex, std::size_t offset) {
  alignas(8) unsigned char record[16];
  std::memset(record, 0xA5, sizeof record);
  uf::Store(record + offset, 2, messageIndex);
  return UF12ErrorRecovery(record + offset);
}

TEST(MessageTest, MessagesAreTheStaticTextsThemselves) {
  SetLines(u"message");
  for (std::size_t offset = 0; offset < 8; ++offset) {
    SCOPED_TRACE(testing::Message() << "offset " << offset);
    EXPECT_EQ(std::u16string(Recover(0, offset)), u"No Error.");
    for (uint16_t k = 1; k <= kFunctionCount; ++k) {
      // Compares addresses: the host gets the library's own buffer and not a copy. Index 0 is the
      // fixed text, so message k is line k - 1.
      EXPECT_EQ(Recover(k, offset), uf::State.descriptionLines[k - 1]);
    }
  }
  // A reload rewrites the text behind a pointer the host already holds.
  const char16_t* held = Recover(3, 0);
  SetLines(u"reloaded");
  EXPECT_EQ(std::u16string(held), Line(u"reloaded", 2));
}

TEST(MessageTest, UnknownIndexOrNoRecordGivesTheEmptyText) {
  for (const uint16_t index :
       {uint16_t{kFunctionCount + 1}, uint16_t{kFunctionCount + 2}, uint16_t{255}, uint16_t{0xFFFF}}) {
    const char16_t* text = Recover(index, 1);
    // An unknown index is answered with an empty text and not with null, so a host can read the
    // answer without a check. The same holds below when there is no record.
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text[0], u'\0') << "index " << index;
  }
  ASSERT_NE(UF12ErrorRecovery(nullptr), nullptr);
  EXPECT_EQ(UF12ErrorRecovery(nullptr)[0], u'\0');
}

} // namespace
