// Two pieces of code timed side by side: rounds that alternate between
// them on the same texts, so that both meet the same state of a shared
// machine, and the median of the rounds' ratios. A run of rounds is
// repeated, and the spread of the runs' ratios tells whether the ratio is
// a measurement yet.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// One pass of a timed side: it makes `calls` calls.
struct TimedSide {
  std::function<void()> pass;
  std::size_t calls;
};

struct InterleavedRun {
  double first;  // ns per call, median over the rounds
  double second; // ns per call, median over the rounds
  double ratio;  // first / second, median of the rounds' ratios
};

// Rounds timed and left out before the first run, so that every counted
// one meets warm caches and a processor past its start-up.
constexpr int kWarmUpRounds = 10;

// `runs` runs of `roundsPerRun` rounds, each round timing both sides for
// about `roundNanoseconds` apiece (one pass at least), the side that goes
// first alternating from round to round. After kWarmUpRounds rounds left
// out, the rounds are dealt to the runs in turn, so that each run samples
// the whole time and a stretch of other load on the machine falls on every
// run alike.
std::vector<InterleavedRun> TimeInterleavedRuns(const TimedSide& first, const TimedSide& second, int runs,
                                                int roundsPerRun, double roundNanoseconds);

// Another build's side against this one's, as a line of a comparison
// reports it: the runs' ratios as text (" %.3f" each), and the medians over
// the runs of each side's time and of the ratio.
struct ComparedRuns {
  std::string ratios;
  double theirs;
  double ours;
  double ratio;
};
ComparedRuns CompareRuns(const std::vector<InterleavedRun>& runs);

// The median of the values (0 for none).
double Median(std::vector<double> values);
