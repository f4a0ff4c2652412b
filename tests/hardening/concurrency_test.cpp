// The functions called side by side: 16 threads, each with its own
// invocation records, call every function on each of its cases for a few
// seconds through UF12CallFunction, and check every result and that
// nothing else of the records changed. Run under ThreadSanitizer too,
// where any shared state the routines touched would be reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "case_records.h"
#include "catalog_functions.h"
#include "core_call.h"
#include "function_cases.h"
#include "host_interface/exports.h"

namespace {

using namespace catalog;
using harness::HostCall;

constexpr int kThreads = 16;

// How long the threads run: DTSTRING_CONCURRENCY_SECONDS, else 2 s.
std::chrono::milliseconds RunTime() {
  const char* seconds = std::getenv("DTSTRING_CONCURRENCY_SECONDS");
  return std::chrono::milliseconds(seconds != nullptr ? std::atoi(seconds) * 1000 : 2000);
}

// One call of a function on one of its cases, on records of its own with
// the invocation at an odd address and the text in a block of its exact
// length, so that a String result's buffer address stays in its result
// area.
struct OwnCall {
  uint32_t index;
  const function_cases::Call* expected;
  HostCall records;
};

// One thread's records: one call for each case of each function.
std::vector<OwnCall> OwnCalls(const std::vector<std::vector<function_cases::Call>>& cases) {
  std::vector<OwnCall> calls;
  for (uint32_t index = 0; index < kFunctionCount; ++index) {
    for (const function_cases::Call& c : cases[index]) {
      calls.push_back({index, &c, HostCall(core_test::CallCore, 1)});
      harness::AddCaseArgument(calls.back().records, index, c);
      if (WritesText(index)) {
        calls.back().records.ProvideOutputBuffer();
      }
    }
  }
  return calls;
}

// Whether a call succeeds and writes its result alone, the expected one.
bool GivesItsResult(OwnCall& call) {
  if (call.records.Call(call.index) != UFStatusOk || !call.records.StrayWriteOf(call.index).empty()) {
    return false;
  }
  if (WritesText(call.index)) {
    return call.records.OutputText() == call.expected->resultText;
  }
  const std::vector<unsigned char> area = call.records.ResultArea();
  return std::equal(call.expected->result.begin(), call.expected->result.end(), area.begin());
}

// Runs every call once; returns the number of wrong results.
int CheckAll(std::vector<OwnCall>& calls) {
  int wrong = 0;
  auto expect = [&wrong](bool ok) { wrong += ok ? 0 : 1; };
  for (OwnCall& call : calls) {
    expect(GivesItsResult(call));
  }
  // The read-only answers a host may ask for between calls.
  expect(UF12CallMemCalcFunction(0, nullptr) == UFStatusNoMemCalc);
  const unsigned char errorInfo[4] = {0, 0, 0, 0};
  expect(std::u16string(UF12ErrorRecovery(errorInfo)) == u"No Error.");
  return wrong;
}

TEST(Concurrency, SixteenThreadsOnTheirOwnRecordsGetEveryResultRight) {
  ASSERT_NE(UF12GetFunctionDefinitions(), nullptr);
  std::vector<std::vector<function_cases::Call>> cases;
  for (uint32_t index = 0; index < kFunctionCount; ++index) {
    cases.push_back(function_cases::CasesOf(kFunctionNames[index]));
  }
  const auto deadline = std::chrono::steady_clock::now() + RunTime();
  std::atomic<int> wrong{0};
  std::atomic<long> rounds{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      std::vector<OwnCall> calls = OwnCalls(cases);
      do {
        wrong += CheckAll(calls);
        ++rounds;
      } while (std::chrono::steady_clock::now() < deadline);
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_GE(rounds.load(), kThreads);
  UFTerminate();
}

} // namespace
