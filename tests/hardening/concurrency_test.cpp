// The eight functions called side by side: 16 threads, each with its own
// invocation records, call every function for a few seconds through
// UF12CallFunction, and check every result and that nothing else of the
// records changed. Run under ThreadSanitizer too, where any shared state
// the routines touched would be reported.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "catalog_functions.h"
#include "core_call.h"
#include "function_cases.h"
#include "host_interface/exports.h"

namespace {

using namespace catalog;
using function_cases::kDateTimeCases;
using function_cases::kFullCases;
using harness::HostCall;

constexpr int kThreads = 16;

// How long the threads run: DTSTRING_CONCURRENCY_SECONDS, else 2 s.
std::chrono::milliseconds RunTime() {
  const char* seconds = std::getenv("DTSTRING_CONCURRENCY_SECONDS");
  return std::chrono::milliseconds(seconds != nullptr ? std::atoi(seconds) * 1000 : 2000);
}

// One thread's records: for every case, one call of each function that
// takes its argument, on records of its own with the invocation at an odd
// address and the text in a block of its exact length, so that a String
// result's buffer address stays in its result area.
struct OwnCalls {
  std::vector<HostCall> text;     // kDTSToDateW to kDTSToTimeFieldW for each full case
  std::vector<HostCall> dateTime; // kDateTimeToDate to kDateTimeToSeconds for each DateTime case

  OwnCalls() {
    text.reserve(kFullCases.count * kDateTimeToDate);
    for (const auto& c : kFullCases) {
      for (uint32_t index = kDTSToDateW; index < kDateTimeToDate; ++index) {
        text.emplace_back(core_test::CallCore, 1);
        text.back().AddText(c.text);
        if (WritesText(index)) {
          text.back().ProvideOutputBuffer();
        }
      }
    }
    dateTime.reserve(kDateTimeCases.count * (kFunctionCount - kDateTimeToDate));
    for (const auto& c : kDateTimeCases) {
      for (uint32_t index = kDateTimeToDate; index < kFunctionCount; ++index) {
        dateTime.emplace_back(core_test::CallCore, 1);
        dateTime.back().AddDateTime(c.dayNumber, c.secondsOfDay);
      }
    }
  }
};

// Calls `index` on its records: it must succeed and write its result alone.
bool Succeeds(HostCall& call, uint32_t index) {
  return call.Call(index) == UFStatusOk && call.StrayWriteOf(index).empty();
}

// Runs every case once; returns the number of wrong results.
int CheckAll(OwnCalls& calls) {
  int wrong = 0;
  auto expect = [&wrong](bool ok) { wrong += ok ? 0 : 1; };
  HostCall* call = calls.text.data();
  for (const auto& c : kFullCases) {
    expect(Succeeds(call[kDTSToDateW], kDTSToDateW) && call[kDTSToDateW].ResultInt32(0) == c.date);
    expect(Succeeds(call[kDTSToTimeStringW], kDTSToTimeStringW) &&
           call[kDTSToTimeStringW].OutputText() == c.timeString);
    expect(Succeeds(call[kDTSToSecondsW], kDTSToSecondsW) &&
           call[kDTSToSecondsW].ResultNumber() == c.hundredths);
    expect(Succeeds(call[kDTSToDateTimeW], kDTSToDateTimeW) &&
           call[kDTSToDateTimeW].ResultInt32(0) == c.dateTimeDay &&
           call[kDTSToDateTimeW].ResultInt32(4) == c.dateTimeSeconds);
    expect(Succeeds(call[kDTSToTimeFieldW], kDTSToTimeFieldW) &&
           call[kDTSToTimeFieldW].ResultInt32(0) == c.timeField);
    call += kDateTimeToDate;
  }
  call = calls.dateTime.data();
  for (const auto& c : kDateTimeCases) {
    expect(Succeeds(call[0], kDateTimeToDate) && call[0].ResultInt32(0) == c.dayNumber);
    expect(Succeeds(call[1], kDateTimeToTime) && call[1].ResultInt32(0) == c.secondsOfDay);
    expect(Succeeds(call[2], kDateTimeToSeconds) && call[2].ResultNumber() == c.hundredths);
    call += kFunctionCount - kDateTimeToDate;
  }
  // The read-only answers a host may ask for between calls.
  expect(UF12CallMemCalcFunction(0, nullptr) == UFStatusNoMemCalc);
  const unsigned char errorInfo[4] = {0, 0, 0, 0};
  expect(std::u16string(UF12ErrorRecovery(errorInfo)) == u"No Error.");
  return wrong;
}

TEST(Concurrency, SixteenThreadsOnTheirOwnRecordsGetEveryResultRight) {
  ASSERT_NE(UF12GetFunctionDefinitions(), nullptr);
  const auto deadline = std::chrono::steady_clock::now() + RunTime();
  std::atomic<int> wrong{0};
  std::atomic<long> rounds{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      OwnCalls calls;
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
