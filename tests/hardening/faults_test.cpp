// The lifecycle of the library when its allocations fail and when the
// locale library fails. A host's course of calls (start-up, catalog request, two
// locale changes, shut-down, a catalog request after shut-down) runs with
// each of its allocations failing alone and with every allocation failing
// from one on. Nothing crashes or leaks (LeakSanitizer checks the sanitizer
// build), a field whose copy failed is null while every other field holds
// what it should, and the next request after the fault gets a whole
// catalog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "host_interface/allocation.h"
#include "host_interface/exports.h"
#include "host_interface/library_state.h"
#include "host_interface/registry.h"
#include "recording_locale_library.h"

namespace {

using namespace uf;

constexpr std::size_t kNever = SIZE_MAX;

// Allocations are numbered from 0 in each course; those numbered in
// [FailFrom, FailUntil) fail.
std::size_t AllocationNumber = 0;
std::size_t FailFrom = kNever;
std::size_t FailUntil = kNever;
std::size_t FailedSoFar = 0;

void* PlannedAllocation(std::size_t size) {
  const std::size_t number = AllocationNumber++;
  if (number >= FailFrom && number < FailUntil) {
    ++FailedSoFar;
    return nullptr;
  }
  return std::malloc(size);
}

void Plan(std::size_t from, std::size_t until) {
  AllocationNumber = 0;
  FailedSoFar = 0;
  FailFrom = from;
  FailUntil = until;
}

unsigned char* Entry(std::size_t index) { return uf::State.catalogEntries + index * uf::kEntrySize; }

const char16_t* Text(const unsigned char* entry, std::size_t field) {
  return uf::Load<const char16_t*>(entry, field);
}

// A text the locale library wrote must end within its 150-unit buffer;
// looks at no unit beyond it.
bool EndsWithinBuffer(const char16_t* text) {
  for (std::size_t i = 0; i < uf::kLocalizedTextCapacity; ++i) {
    if (text[i] == 0) {
      return true;
    }
  }
  return false;
}

// Checks every field of a catalog that exists and counts its null texts:
// each text that is there equals what it copies (the row's prototype and
// template, the description line as loaded last), the reserved fields are
// null and zero, the terminator entry is in place and the header points at
// the array.
::testing::AssertionResult CatalogHolds(std::size_t* nullTexts) {
  *nullTexts = 0;
  if (uf::State.catalogEntries == nullptr) {
    return ::testing::AssertionSuccess();
  }
  if (uf::Load<unsigned char*>(uf::State.catalogHeader, uf::kCatalogEntries) != uf::State.catalogEntries ||
      uf::Load<uint16_t>(uf::State.catalogHeader, uf::kCatalogHeaderWord) != 10) {
    return ::testing::AssertionFailure() << "header does not describe the array";
  }
  if (Text(Entry(kFunctionCount), uf::kEntryPrototypeText) != nullptr) {
    return ::testing::AssertionFailure() << "terminator entry has a prototype";
  }
  for (std::size_t i = 0; i < kFunctionCount; ++i) {
    const unsigned char* entry = Entry(i);
    const struct {
      std::size_t field;
      const char16_t* expected;
    } texts[] = {{uf::kEntryPrototypeText, uf::FunctionTable[i].prototype},
                 {uf::kEntryTemplateText, uf::FunctionTable[i].templateText},
                 {uf::kEntryDescriptionText, uf::MessageTable[i + 1]}};
    for (const auto& text : texts) {
      const char16_t* copy = Text(entry, text.field);
      if (copy == nullptr) {
        ++*nullTexts;
      } else if (std::u16string(copy) != text.expected) {
        return ::testing::AssertionFailure() << "entry " << i << " field " << text.field << " is wrong";
      }
    }
    if (Text(entry, uf::kEntryReservedText) != nullptr ||
        uf::Load<uint32_t>(entry, uf::kEntryFunctionIndex) != i ||
        uf::Load<uint16_t>(entry, uf::kEntryHasMemCalc) != 0 ||
        uf::Load<uint16_t>(entry, uf::kEntryReservedWord) != 0) {
      return ::testing::AssertionFailure() << "entry " << i << " has wrong fixed fields";
    }
  }
  return ::testing::AssertionSuccess();
}

struct Step {
  const char* name;
  std::function<void()> run;
  bool requestsCatalog;
};

unsigned char* LastCatalog = nullptr;

const std::vector<Step>& Course() {
  static const std::vector<Step> steps = {
      {"UFInitialize", [] { UFInitialize(); }, false},
      {"UF12GetFunctionDefinitions", [] { LastCatalog = UF12GetFunctionDefinitions(); }, true},
      {"UFSetProductLocale(1031)", [] { UFSetProductLocale(1031); }, false},
      {"UFSetProductLocale(1033)", [] { UFSetProductLocale(1033); }, false},
      {"UFTerminate", [] { UFTerminate(); }, false},
      {"UF12GetFunctionDefinitions after UFTerminate", [] { LastCatalog = UF12GetFunctionDefinitions(); },
       true},
      {"UFTerminate", [] { UFTerminate(); }, false},
  };
  return steps;
}

// Runs the course under the current plan, checking the catalog after each
// step. A failure in a step shows as one more null text, or, for the
// array, as no catalog (and a null answer to a catalog request); a step
// without a failure adds no null text and answers every catalog request.
void RunCourse(const std::string& plan) {
  std::size_t nullsBefore = 0;
  for (const Step& step : Course()) {
    const std::size_t failedBefore = FailedSoFar;
    step.run();
    const std::size_t failedNow = FailedSoFar - failedBefore;
    SCOPED_TRACE(plan + ", after " + step.name);
    std::size_t nulls = 0;
    ASSERT_TRUE(CatalogHolds(&nulls));
    for (std::size_t k = 1; k <= kFunctionCount; ++k) {
      ASSERT_TRUE(EndsWithinBuffer(uf::MessageTable[k]));
    }
    if (step.requestsCatalog) {
      EXPECT_EQ(LastCatalog == nullptr, uf::State.catalogEntries == nullptr);
      if (failedNow == 0) {
        EXPECT_EQ(LastCatalog, uf::State.catalogHeader);
      }
    }
    if (uf::State.catalogEntries != nullptr) {
      EXPECT_LE(nulls, nullsBefore + failedNow);
      if (failedNow == 0) {
        EXPECT_LE(nulls, nullsBefore);
      }
    }
    nullsBefore = nulls;
  }
}

// With the allocator sound again, a start-up builds a whole catalog.
void ExpectRecovery(const std::string& plan) {
  Plan(kNever, kNever);
  UFInitialize();
  std::size_t nulls = 0;
  EXPECT_NE(uf::State.catalogEntries, nullptr) << plan;
  EXPECT_TRUE(CatalogHolds(&nulls)) << plan;
  EXPECT_EQ(nulls, 0u) << plan;
  UFTerminate();
}

class Faults : public ::testing::Test {
protected:
  void SetUp() override {
    ResetLocaleLibraryDouble();
    UFTerminate();
    uf::SetLibraryAllocator(PlannedAllocation);
  }
  void TearDown() override {
    UFTerminate();
    uf::SetLibraryAllocator(nullptr);
  }
};

TEST_F(Faults, EachAllocationOfAHostCourseFailingAloneOrOnwardsLeavesNullFieldsOnlyAndRecovers) {
  Plan(kNever, kNever);
  RunCourse("no failure");
  const std::size_t allocations = AllocationNumber;
  // Two catalog builds (the array and 24 texts each) and two refreshes.
  ASSERT_EQ(allocations, 2 * (1 + 3 * kFunctionCount) + 2 * kFunctionCount);
  for (std::size_t k = 0; k < allocations; ++k) {
    const std::string alone = "allocation " + std::to_string(k) + " failing";
    Plan(k, k + 1);
    RunCourse(alone);
    EXPECT_EQ(FailedSoFar, 1u) << alone;
    ExpectRecovery(alone);

    const std::string onwards = "allocations from " + std::to_string(k) + " on failing";
    Plan(k, kNever);
    RunCourse(onwards);
    ExpectRecovery(onwards);
  }
}

TEST_F(Faults, ABuildWhoseArrayFailsLeavesTheHeaderAndTheNextRequestBuilds) {
  UF12GetFunctionDefinitions();
  UFTerminate();
  const auto header = uf::Load<unsigned char*>(uf::State.catalogHeader, uf::kCatalogEntries);
  Plan(0, 1);
  EXPECT_EQ(UF12GetFunctionDefinitions(), nullptr);
  EXPECT_EQ(uf::State.catalogEntries, nullptr);
  EXPECT_EQ(uf::Load<unsigned char*>(uf::State.catalogHeader, uf::kCatalogEntries), header);
  EXPECT_EQ(UF12GetFunctionDefinitions(), uf::State.catalogHeader);
  std::size_t nulls = 0;
  EXPECT_TRUE(CatalogHolds(&nulls));
  EXPECT_EQ(nulls, 0u);
}

// The locale library failing: no module, every load failing, lines longer
// than the buffers. The texts the host sees stay terminated within 150
// units, and the catalog's copies match them.
TEST_F(Faults, ALocaleLibraryThatFailsLeavesTerminatedTextsWithin150Units) {
  const struct {
    const char* name;
    std::function<void(RecordingLocaleLibrary&)> configure;
  } failures[] = {
      {"overlong lines", [](RecordingLocaleLibrary& l) { l.lineLength = 1000; }},
      {"no resource module", [](RecordingLocaleLibrary& l) { l.openResult = nullptr; }},
      {"every load failing", [](RecordingLocaleLibrary& l) { l.failLoads = true; }},
      {"lines of exactly 149 units", [](RecordingLocaleLibrary& l) { l.lineLength = 149; }},
  };
  int32_t locale = 2000;
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.name);
    ResetLocaleLibraryDouble();
    failure.configure(LocaleLibraryDouble());
    UFInitialize();
    UFSetProductLocale(++locale);
    ASSERT_NE(UF12GetFunctionDefinitions(), nullptr);
    std::size_t nulls = 0;
    EXPECT_TRUE(CatalogHolds(&nulls));
    EXPECT_EQ(nulls, 0u);
    for (std::size_t k = 1; k <= kFunctionCount; ++k) {
      ASSERT_TRUE(EndsWithinBuffer(uf::MessageTable[k]));
      if (LocaleLibraryDouble().lineLength != 0) {
        EXPECT_EQ(std::u16string(uf::MessageTable[k]),
                  std::u16string(std::min<std::size_t>(LocaleLibraryDouble().lineLength, 149), u'x'));
      }
    }
    UFTerminate();
  }
}

} // namespace
