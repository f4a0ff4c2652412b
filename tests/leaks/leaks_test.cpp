// A host that loads the library for every report: load, start, read the
// catalog, call each of the functions, switch to German, stop and
// unload, 2,000 times in one process. Afterwards the process holds no more
// heap than before (within 1 MB over all cycles, and the second half of the
// cycles adding less than 32 bytes a cycle, so that even a small text lost
// in every cycle shows), and the same threads, modules and file mappings.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "evaluator.h"
#include "expected_lines.h"
#include "formula.h"
#include "host_records.h"
#include "library_loader.h"
#include "process_resources.h"
#include "value_format.h"

namespace {

constexpr int kWarmUpCycles = 5;
constexpr int kCycles = 2000;
constexpr uint64_t kMaxHeapGrowth = 1 << 20;
// Heap growth per cycle once the process has settled; a leak of 64 bytes a
// cycle fails.
constexpr int64_t kMaxGrowthPerCycle = 32;

struct FormulaCase {
  const char* formula;
  const char* printed;
};

// One call of each catalog function.
constexpr FormulaCase kCalls[] = {
    {R"(DTSToDateW("2004/02/29"))", "2004-02-29 (day 2453064)"},
    {R"(DTSToTimeStringW("2004/02/29 13:45:07.25"))", R"("13:45:07.25")"},
    {R"(DTSToSecondsW("2004/02/29 13:45:07.25"))", "4950725"},
    {R"(DTSToDateTimeW("2004/02/29 13:45:07"))", "2004-02-29 (day 2453064), 13:45:07 (49507 s)"},
    {R"(DTSToTimeFieldW("2004/02/29 13:45:07"))", "13:45:07 (49507 s)"},
    {"DateTimeToDate(DateTime(2453064, 49507))", "2004-02-29 (day 2453064)"},
    {"DateTimeToTime(DateTime(2453064, 49507))", "13:45:07 (49507 s)"},
    {"DateTimeToSeconds(DateTime(2453064, 49507))", "4950700"},
};

std::u16string Description(const UserFunctionLibrary& library, std::size_t index) {
  const std::vector<CatalogEntry> catalog = ReadCatalog(library.getFunctionDefinitions());
  return index < catalog.size() && catalog[index].description ? *catalog[index].description : u"<none>";
}

// One report's use of the library, from load to unload.
::testing::AssertionResult HostCycle(const std::vector<Expression>& calls) {
  UserFunctionLibrary library;
  std::string error;
  if (!LoadUserFunctionLibrary(DefaultLibraryPath(), LoadCall::Plain, library, error)) {
    return ::testing::AssertionFailure() << error;
  }
  library.initialize();
  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  const Evaluator evaluator(ReadCatalog(library.getFunctionDefinitions()), library.callFunction);
  for (std::size_t i = 0; i < calls.size() && result; ++i) {
    const std::string printed = FormatOutcome(evaluator.Evaluate(calls[i]));
    if (printed != kCalls[i].printed) {
      result = ::testing::AssertionFailure() << kCalls[i].formula << " printed " << printed;
    }
  }
  library.setProductLocale(1031);
  if (result && Description(library, 5) != kGermanLines[5]) {
    result = ::testing::AssertionFailure() << "no German line after UFSetProductLocale(1031)";
  }
  library.terminate();
  UnloadUserFunctionLibrary(library);
  return result;
}

std::string Listed(const std::vector<std::string>& names) {
  std::string listed;
  for (const std::string& name : names) {
    listed += "\n  " + name;
  }
  return listed;
}

TEST(LeaksTest, RepeatedLoadsLeaveTheProcessAsItWas) {
  std::vector<Expression> calls;
  for (const FormulaCase& call : kCalls) {
    calls.push_back(ParseFormula(call.formula));
  }
  for (int cycle = 0; cycle < kWarmUpCycles; ++cycle) {
    ASSERT_TRUE(HostCycle(calls)) << "warm-up cycle " << cycle;
  }
  const ProcessResources before = MeasureProcess();
  uint64_t halfway = 0;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    if (cycle == kCycles / 2) {
      halfway = MeasureProcess().heapBytesInUse;
    }
    ASSERT_TRUE(HostCycle(calls)) << "cycle " << cycle;
  }
  const ProcessResources after = MeasureProcess();

  const auto growth = static_cast<int64_t>(after.heapBytesInUse - before.heapBytesInUse);
  const auto secondHalf = static_cast<int64_t>(after.heapBytesInUse - halfway);
  std::cout << "heap in use: " << before.heapBytesInUse << " bytes before, " << halfway << " after "
            << kCycles / 2 << " cycles, " << after.heapBytesInUse << " after " << kCycles << " (" << growth
            << ")\n";
  EXPECT_LT(growth, static_cast<int64_t>(kMaxHeapGrowth));
  EXPECT_LT(secondHalf, kMaxGrowthPerCycle * (kCycles - kCycles / 2))
      << secondHalf << " bytes over the last " << kCycles - kCycles / 2 << " cycles";
  EXPECT_EQ(after.threads, before.threads);
  EXPECT_EQ(after.modules, before.modules)
      << "before:" << Listed(before.modules) << "\nafter:" << Listed(after.modules);
  EXPECT_EQ(after.mappings, before.mappings);
}

} // namespace
