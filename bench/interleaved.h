// Two pieces of code timed side by side: rounds that alternate between
// them on the same texts, so that both meet the same state of a shared
// machine, and the median of the rounds' ratios. A run of rounds is
// repeated, and the spread of the runs' ratios tells whether the ratio is
// a measurement yet.
#pragma once

#include <cstddef>
#include <functional>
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

// `rounds` rounds, each timing both sides for about `roundNanoseconds`
// apiece, the side that goes first alternating from round to round.
InterleavedRun TimeInterleaved(const TimedSide& first, const TimedSide& second, int rounds,
                               double roundNanoseconds);

// The median of the values (0 for none).
double Median(std::vector<double> values);
