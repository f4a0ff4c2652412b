/*
 * Times two sides in alternating rounds and reduces the figures by medians, first over the rounds
 * of a run and then over the runs. TimeInterleavedRuns fixes a pass count for each side before the
 * first round, so a side does the same work in every round. CompareRuns takes the runs it returns.
 */
#include "interleaved.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

double PassNanoseconds(const TimedSide& side, std::size_t passes) {
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < passes; ++i) {
    side.pass();
  }
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(end - start).count();
}

// The passes that fill about `nanoseconds`, from the time of a few passes
// after one that warms the caches.
std::size_t PassesFor(const TimedSide& side, double nanoseconds) {
  side.pass();
  constexpr std::size_t kProbe = 8;
  // The floor of 1 ns keeps the division below finite when the clock shows no time for the probe.
  // A pass of 250 ns and a target of 1,000,000 ns give 4000 passes.
  const double probe = std::max(PassNanoseconds(side, kProbe) / kProbe, 1.0);
  return std::max<std::size_t>(1, static_cast<std::size_t>(nanoseconds / probe));
}

} // namespace

double Median(std::vector<double> values) {
  if (values.empty()) {
    return 0.0;
  }
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  if (values.size() % 2 == 1) {
    return *middle;
  }
  // nth_element leaves nothing above *middle in front of it, so the largest value there is the
  // lower of the two central ones: {4, 1, 3, 2} gives (3 + 2) / 2 = 2.5.
  return (*middle + *std::max_element(values.begin(), middle)) / 2.0;
}

std::vector<InterleavedRun> TimeInterleavedRuns(const TimedSide& first, const TimedSide& second, int runs,
                                                int roundsPerRun, double roundNanoseconds) {
  const std::size_t firstPasses = PassesFor(first, roundNanoseconds);
  const std::size_t secondPasses = PassesFor(second, roundNanoseconds);
  // Each round's time is divided by this count, so a side's `calls` must be above zero.
  const double firstCalls = static_cast<double>(firstPasses * first.calls);
  const double secondCalls = static_cast<double>(secondPasses * second.calls);
  const auto runCount = static_cast<std::size_t>(runs);
  std::vector<std::vector<double>> firstTimes(runCount);
  std::vector<std::vector<double>> secondTimes(runCount);
  std::vector<std::vector<double>> ratios(runCount);
  // The warm-up rounds have negative numbers, which the check on `round` below leaves out. The
  // alternation holds for them too, as -9 % 2 is -1 and not 0.
  for (int round = -kWarmUpRounds; round < runs * roundsPerRun; ++round) {
    double firstTime = 0.0;
    double secondTime = 0.0;
    if (round % 2 == 0) {
      firstTime = PassNanoseconds(first, firstPasses) / firstCalls;
      secondTime = PassNanoseconds(second, secondPasses) / secondCalls;
    } else {
      secondTime = PassNanoseconds(second, secondPasses) / secondCalls;
      firstTime = PassNanoseconds(first, firstPasses) / firstCalls;
    }
    if (round >= 0) {
      // With 3 runs, rounds 0, 3 and 6 go to run 0 and rounds 1, 4 and 7 to run 1.
      const auto run = static_cast<std::size_t>(round % runs);
      firstTimes[run].push_back(firstTime);
      secondTimes[run].push_back(secondTime);
      // The ratio is taken within one round, where both times were measured back to back.
      ratios[run].push_back(firstTime / secondTime);
    }
  }
  std::vector<InterleavedRun> timed;
  for (std::size_t run = 0; run < runCount; ++run) {
    timed.push_back({Median(firstTimes[run]), Median(secondTimes[run]), Median(ratios[run])});
  }
  return timed;
}

ComparedRuns CompareRuns(const std::vector<InterleavedRun>& runs) {
  std::vector<double> theirs;
  std::vector<double> ours;
  std::vector<double> ratios;
  std::string text;
  for (const InterleavedRun& run : runs) {
    theirs.push_back(run.first);
    ours.push_back(run.second);
    ratios.push_back(run.ratio);
    char cell[16];
    std::snprintf(cell, sizeof cell, " %.3f", run.ratio);
    text += cell;
  }
  return {text, Median(theirs), Median(ours), Median(ratios)};
}
