// Collects the fastest time per iteration of every benchmark by name, for
// the tables printed after the run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class CollectingReporter : public benchmark::BenchmarkReporter {
public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override;

  // Nanoseconds per call (per iteration divided by the "calls" counter),
  // or 0 for a benchmark that did not run.
  double Get(const std::string& name) const;

private:
  std::map<std::string, double> nanoseconds_;
};

// The number of calls one iteration of the benchmark makes.
void SetCalls(benchmark::State& state, std::size_t calls);

// A table cell: the value in `format`, or "-" for none.
std::string Cell(double value, const char* format);
// A ratio cell, "-" unless both are measured.
std::string RatioCell(double numerator, double denominator);
