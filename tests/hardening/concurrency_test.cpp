// The eight functions called side by side: 16 threads, each with its own
// invocation records, call every function for a few seconds through
// UF12CallFunction and check every result. Run under ThreadSanitizer too,
// where any shared state the routines touched would be reported.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "function_cases.h"
#include "host_interface/exports.h"

namespace {

using function_cases::kDateTimeCases;
using function_cases::kFullCases;

constexpr int kThreads = 16;
constexpr std::size_t kOutputCapacity = 511;

// How long the threads run: DTSTRING_CONCURRENCY_SECONDS, else 2 s.
std::chrono::milliseconds RunTime() {
  const char* seconds = std::getenv("DTSTRING_CONCURRENCY_SECONDS");
  return std::chrono::milliseconds(seconds != nullptr ? std::atoi(seconds) * 1000 : 2000);
}

// One thread's records for one case: the invocation at an odd address, one
// argument node, the text in a buffer of its exact length and an output
// buffer.
struct OwnCall {
  unsigned char bytes[48 + 24 + 1];
  std::unique_ptr<char16_t[]> text;
  char16_t output[kOutputCapacity];

  UFInvocation* Invocation() { return reinterpret_cast<UFInvocation*>(bytes + 1); }
  unsigned char* Node() { return bytes + 1 + 48; }

  void Link(uint64_t value) {
    uf::Store(Invocation(), uf::kInvocationFirstArgument, reinterpret_cast<UFArgument*>(Node()));
    uf::Store(Node(), uf::kArgumentNext, static_cast<UFArgument*>(nullptr));
    uf::Store(Node(), uf::kArgumentValue, value);
  }
  void BindText(const char16_t* source) {
    const std::size_t length = std::char_traits<char16_t>::length(source);
    text = std::make_unique<char16_t[]>(length + 1);
    std::memcpy(text.get(), source, (length + 1) * sizeof(char16_t));
    Link(reinterpret_cast<uintptr_t>(text.get()));
  }
  void BindDateTime(int32_t day, int32_t seconds) {
    Link(static_cast<uint32_t>(day) | static_cast<uint64_t>(static_cast<uint32_t>(seconds)) << 32);
  }
  // A String result's buffer address is placed anew before each call, as
  // other results overwrite the result area.
  UFStatus Call(uint32_t index) {
    if (index == 1) {
      uf::Store(Invocation(), uf::kInvocationResultArea, static_cast<char16_t*>(output));
    }
    return UF12CallFunction(index, Invocation());
  }
  int32_t Int32(std::size_t within = 0) const {
    return uf::Load<int32_t>(bytes + 1, uf::kInvocationResultArea + within);
  }
  double Number() const { return uf::Load<double>(bytes + 1, uf::kInvocationResultArea); }
};

// Runs every case once; returns the number of wrong results.
int CheckAll(std::vector<OwnCall>& textCalls, std::vector<OwnCall>& dateTimeCalls) {
  int wrong = 0;
  auto expect = [&wrong](bool ok) { wrong += ok ? 0 : 1; };
  std::size_t i = 0;
  for (const auto& c : kFullCases) {
    OwnCall& call = textCalls[i++];
    expect(call.Call(0) == UFStatusOk && call.Int32() == c.date);
    expect(call.Call(1) == UFStatusOk && std::u16string(call.output) == c.timeString);
    expect(call.Call(2) == UFStatusOk && call.Number() == c.hundredths);
    expect(call.Call(3) == UFStatusOk && call.Int32() == c.dateTimeDay && call.Int32(4) == c.dateTimeSeconds);
    expect(call.Call(4) == UFStatusOk && call.Int32() == c.timeField);
  }
  i = 0;
  for (const auto& c : kDateTimeCases) {
    OwnCall& call = dateTimeCalls[i++];
    expect(call.Call(5) == UFStatusOk && call.Int32() == c.dayNumber);
    expect(call.Call(6) == UFStatusOk && call.Int32() == c.secondsOfDay);
    expect(call.Call(7) == UFStatusOk && call.Number() == c.hundredths);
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
      std::vector<OwnCall> textCalls(kFullCases.count);
      std::vector<OwnCall> dateTimeCalls(kDateTimeCases.count);
      std::size_t i = 0;
      for (const auto& c : kFullCases) {
        textCalls[i++].BindText(c.text);
      }
      i = 0;
      for (const auto& c : kDateTimeCases) {
        dateTimeCalls[i++].BindDateTime(c.dayNumber, c.secondsOfDay);
      }
      do {
        wrong += CheckAll(textCalls, dateTimeCalls);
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
