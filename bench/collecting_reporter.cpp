/*
 * Reduces the runs to each benchmark's fastest time per call, which Get returns by name and the
 * cell functions format, 0 standing for no measurement throughout.
 */
#include "collecting_reporter.h"

#include <algorithm>
#include <cstdio>

void CollectingReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    // Aggregates over repetitions are left out: a small standard deviation, for one, would win the
    // minimum below.
    if (run.run_type != Run::RT_Iteration || run.error_occurred) {
      continue;
    }
    const auto calls = run.counters.find("calls");
    const double perCall =
        run.GetAdjustedCPUTime() / (calls != run.counters.end() ? calls->second.value : 1.0);
    // The fastest repetition: the others differ by the machine's noise.
    auto [entry, inserted] = nanoseconds_.emplace(run.run_name.function_name, perCall);
    if (!inserted) {
      entry->second = std::min(entry->second, perCall);
    }
  }
}

double CollectingReporter::Get(const std::string& name) const {
  const auto entry = nanoseconds_.find(name);
  return entry != nanoseconds_.end() ? entry->second : 0.0;
}

void SetCalls(benchmark::State& state, std::size_t calls) {
  state.counters["calls"] = static_cast<double>(calls);
}

std::string Cell(double value, const char* format) {
  if (value <= 0.0) {
    return "-";
  }
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string RatioCell(double numerator, double denominator) {
  // Zero replaces the quotient when either time is missing, which also avoids a division by zero.
  return Cell(numerator > 0.0 && denominator > 0.0 ? numerator / denominator : 0.0, "%.1fx");
}
