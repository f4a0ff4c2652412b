// Nanoseconds per call of each of the eight functions, called through the
// loaded library's UF12CallFunction as a host calls them, on a mix of
// valid, short and invalid texts; beside them, in the same run and on the
// same texts, the platform's parsers (swscanf and wcstol after widening,
// glibc's strptime). Ends with one table and the heap allocations counted
// over every call.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "host_records.h"
#include "library_loader.h"
#include "platform_baseline.h"
#include "tests/support/catalog_functions.h"

namespace {

using namespace catalog;

const char* const kFunctionNames[kFunctionCount] = {
    "DTSToDateW",      "DTSToTimeStringW", "DTSToSecondsW",  "DTSToDateTimeW",
    "DTSToTimeFieldW", "DateTimeToDate",   "DateTimeToTime", "DateTimeToSeconds",
};

// Valid, short and invalid texts, the layouts a host meets.
const char16_t* const kMixedTexts[] = {
    u"2004/02/29 13:45:07.25",
    u"2004/02/29 13:45:07",
    u"2000/02/29 23:59:59.99",
    u"2004/02/29T13:45:07",
    u"2004-02-29 13:45:07",
    u"2004/2/9 08:30:00.00",
    u"1900/02/29 00:00:00",
    u"2004/02/29 99:99:99.99",
    u"abcdefghijklmnopqrs",
    u"2004/02",
    u"",
    u"2004",
    u" 2004/ 2/ 9 +1:+2:+3.+4",
    u"2004/02/29 13:45",
    u"2004/13/01 24:00:00",
    u"2004/02/29 -1:45:07",
};
constexpr std::size_t kMixSize = sizeof kMixedTexts / sizeof kMixedTexts[0];

const DateAndTime kMixedDateTimes[kMixSize] = {
    {2453064, 49507}, {2451544, 0},      {2453064, 3661}, {2453064, 86399}, {-1, 0},        {-1, -1},
    {0, 1},           {13689324, 43200}, {1721423, 59},   {2299160, 7200},  {2440587, 600}, {365, 86398},
    {2453005, 1},     {2453044, 30600},  {1721058, 4},    {5373483, 12345},
};

// One text of 22 units against the same text followed by digits up to a
// million units: a reader bounded by its layout costs the same on both.
constexpr std::size_t kLongLength = 1000000;
const std::u16string kShortText = u"2004/02/29 13:45:07.25";
// The time part of a text of 521 units is cut at 510 units, as is that of
// the million-unit text.
constexpr std::size_t kCutLength = 11 + 510;

std::u16string Padded(std::size_t length) {
  std::u16string text = kShortText;
  text.resize(length, u'7');
  return text;
}

struct Setup {
  UserFunctionLibrary library;
  std::vector<OutputBuffer> outputs = std::vector<OutputBuffer>(kMixSize);
  std::u16string longText = Padded(kLongLength);
  std::u16string cutText = Padded(kCutLength);
  PlatformBaseline baseline{kLongLength};
};

Setup* Fixture = nullptr;

// Fresh records for calls of one function on the whole mix. A String
// result's buffer address stands in the result area, so every function
// gets records of its own.
std::vector<HostCall> MixedCalls(uint32_t index) {
  std::vector<HostCall> calls(kMixSize);
  for (std::size_t i = 0; i < kMixSize; ++i) {
    if (TakesText(index)) {
      BindText(calls[i], kMixedTexts[i], Fixture->outputs[i].data());
    } else {
      BindDateTime(calls[i], kMixedDateTimes[i].dayNumber, kMixedDateTimes[i].secondsOfDay);
    }
  }
  return calls;
}

// --- The checks made before timing -----------------------------------------

// The platform's readings and the library's must give the same results on
// the mix, so that both sides of the table do the same work.
bool AgreesWithBaseline(Setup& setup) {
  bool agrees = true;
  auto expect = [&agrees](bool same, const char* function, std::size_t text) {
    if (!same) {
      std::fprintf(stderr, "%s disagrees with the platform on mixed text %zu\n", function, text);
      agrees = false;
    }
  };
  OutputBuffer expected{};
  for (std::size_t i = 0; i < kMixSize; ++i) {
    const char16_t* text = kMixedTexts[i];
    HostCall call{};
    BindText(call, text, nullptr);
    setup.library.callFunction(kDTSToDateW, call.invocation);
    expect(ResultInt32(call) == setup.baseline.Date(text), "DTSToDateW", i);
    setup.library.callFunction(kDTSToSecondsW, call.invocation);
    expect(ResultNumber(call) == setup.baseline.Seconds(text), "DTSToSecondsW", i);
    setup.library.callFunction(kDTSToDateTimeW, call.invocation);
    const DateAndTime both = setup.baseline.DateTime(text);
    expect(ResultInt32(call) == both.dayNumber && ResultInt32(call, 4) == both.secondsOfDay, "DTSToDateTimeW",
           i);
    setup.library.callFunction(kDTSToTimeFieldW, call.invocation);
    expect(ResultInt32(call) == setup.baseline.TimeField(text), "DTSToTimeFieldW", i);
    BindText(call, text, setup.outputs[i].data());
    setup.library.callFunction(kDTSToTimeStringW, call.invocation);
    setup.baseline.TimeString(text, expected.data());
    expect(std::u16string(setup.outputs[i].data()) == std::u16string(expected.data()), "DTSToTimeStringW", i);
  }
  return agrees;
}

struct AllocationCounts {
  uint64_t calls = 0;
  uint64_t callAllocations = 0;
  uint64_t firstCatalogAllocations = 0;
  uint64_t secondCatalogAllocations = 0;
};

AllocationCounts CountAllocations(Setup& setup) {
  AllocationCounts counts;
  // A catalog built afresh allocates, which shows that the counter sees
  // the loaded library's allocations; the second request must not.
  setup.library.terminate();
  uint64_t before = HeapAllocationCount();
  setup.library.getFunctionDefinitions();
  counts.firstCatalogAllocations = HeapAllocationCount() - before;
  before = HeapAllocationCount();
  setup.library.getFunctionDefinitions();
  counts.secondCatalogAllocations = HeapAllocationCount() - before;
  setup.library.initialize();

  OutputBuffer output{};
  for (uint32_t index = 0; index < kFunctionCount; ++index) {
    std::vector<HostCall> calls = MixedCalls(index);
    if (TakesText(index)) {
      calls.resize(kMixSize + 2);
      BindText(calls[kMixSize], setup.longText.c_str(), output.data());
      BindText(calls[kMixSize + 1], setup.cutText.c_str(), output.data());
    }
    before = HeapAllocationCount();
    for (int round = 0; round < 100; ++round) {
      for (HostCall& call : calls) {
        setup.library.callFunction(index, call.invocation);
      }
    }
    counts.callAllocations += HeapAllocationCount() - before;
    counts.calls += 100 * calls.size();
  }
  return counts;
}

// --- Benchmarks ------------------------------------------------------------

void SetCalls(benchmark::State& state, std::size_t calls) {
  state.counters["calls"] = static_cast<double>(calls);
}

// Times calls of `index` through the loaded library, one on each record.
void TimeCalls(benchmark::State& state, uint32_t index, std::vector<HostCall>& calls) {
  auto* callFunction = Fixture->library.callFunction;
  for (auto _ : state) {
    for (HostCall& call : calls) {
      benchmark::DoNotOptimize(callFunction(index, call.invocation));
      benchmark::ClobberMemory();
    }
  }
  SetCalls(state, calls.size());
}

void Ours(benchmark::State& state, uint32_t index) {
  std::vector<HostCall> calls = MixedCalls(index);
  TimeCalls(state, index, calls);
}

// The host's call alone, the floor under every row of ours: UF12CallFunction
// into DateTimeToDate on records without an argument, answered with 6.
void BareCall(benchmark::State& state) {
  std::vector<HostCall> calls(kMixSize);
  TimeCalls(state, kDateTimeToDate, calls);
}

// The same text in as many records as the mix has, so that the timing
// differs from the mix's only by the text.
void OursOnOneText(benchmark::State& state, uint32_t index, const std::u16string* text) {
  std::vector<HostCall> calls(kMixSize);
  for (std::size_t i = 0; i < kMixSize; ++i) {
    BindText(calls[i], text->c_str(), Fixture->outputs[i].data());
  }
  TimeCalls(state, index, calls);
}

template <typename Reading> void Platform(benchmark::State& state, Reading reading) {
  PlatformBaseline& baseline = Fixture->baseline;
  for (auto _ : state) {
    for (const char16_t* text : kMixedTexts) {
      benchmark::DoNotOptimize(reading(baseline, text));
      benchmark::ClobberMemory();
    }
  }
  SetCalls(state, kMixSize);
}

std::string Name(const char* family, uint32_t index) {
  return std::string(family) + "/" + kFunctionNames[index];
}

template <typename Reading> void AddPlatform(const char* family, uint32_t index, Reading reading) {
  benchmark::RegisterBenchmark(Name(family, index).c_str(),
                               [reading](benchmark::State& state) { Platform(state, reading); });
}

void RegisterAll() {
  OutputBuffer* output = &Fixture->outputs[0];
  for (uint32_t index = 0; index < kFunctionCount; ++index) {
    benchmark::RegisterBenchmark(Name("ours", index).c_str(), Ours, index);
  }
  benchmark::RegisterBenchmark("call/bare", BareCall);
  using B = PlatformBaseline;
  AddPlatform("swscanf", kDTSToDateW, [](B& b, const char16_t* t) { return b.Date(t); });
  AddPlatform("swscanf", kDTSToTimeStringW, [output](B& b, const char16_t* t) {
    b.TimeString(t, output->data());
    return (*output)[0];
  });
  AddPlatform("swscanf", kDTSToSecondsW, [](B& b, const char16_t* t) { return b.Seconds(t); });
  AddPlatform("swscanf", kDTSToDateTimeW, [](B& b, const char16_t* t) { return b.DateTime(t); });
  AddPlatform("swscanf", kDTSToTimeFieldW, [](B& b, const char16_t* t) { return b.TimeField(t); });
  AddPlatform("strptime", kDTSToDateW, [](B& b, const char16_t* t) { return b.StrptimeDate(t); });
  AddPlatform("strptime", kDTSToSecondsW, [](B& b, const char16_t* t) { return b.StrptimeSeconds(t); });
  AddPlatform("strptime", kDTSToDateTimeW, [](B& b, const char16_t* t) { return b.StrptimeDateTime(t); });
  AddPlatform("strptime", kDTSToTimeFieldW, [](B& b, const char16_t* t) { return b.StrptimeTime(t); });
  for (uint32_t index : {kDTSToDateW, kDTSToSecondsW, kDTSToDateTimeW, kDTSToTimeFieldW, kDTSToTimeStringW}) {
    const std::u16string* shortText = index == kDTSToTimeStringW ? &Fixture->cutText : &kShortText;
    benchmark::RegisterBenchmark(Name("short", index).c_str(), OursOnOneText, index, shortText);
    benchmark::RegisterBenchmark(Name("long", index).c_str(), OursOnOneText, index, &Fixture->longText);
  }
}

// --- The table -------------------------------------------------------------

class CollectingReporter : public benchmark::BenchmarkReporter {
public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) {
        continue;
      }
      const auto calls = run.counters.find("calls");
      const double perCall =
          run.GetAdjustedCPUTime() / (calls != run.counters.end() ? calls->second.value : 1.0);
      // The fastest repetition: the others differ by the machine's noise.
      auto [entry, inserted] = nanoseconds.emplace(run.run_name.function_name, perCall);
      if (!inserted) {
        entry->second = std::min(entry->second, perCall);
      }
    }
  }

  double Get(const std::string& name) const {
    const auto entry = nanoseconds.find(name);
    return entry != nanoseconds.end() ? entry->second : 0.0;
  }

private:
  std::map<std::string, double> nanoseconds;
};

std::string Machine() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  std::string model = "unknown processor";
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("model name", 0) == 0) {
      model = line.substr(line.find(':') + 2);
      break;
    }
  }
  const auto& cpu = benchmark::CPUInfo::Get();
  char text[200];
  std::snprintf(text, sizeof text, "%s, %d cores at %.0f MHz", model.c_str(), cpu.num_cpus,
                cpu.cycles_per_second / 1e6);
  return text;
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d", std::gmtime(&now));
  return text;
}

std::string Cell(double value, const char* format) {
  if (value <= 0.0) {
    return "-";
  }
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

void PrintTable(const CollectingReporter& results, const AllocationCounts& counts) {
  std::printf("\nDate Time String User Function Library, %s, %s\n", Today().c_str(), Machine().c_str());
  std::printf("ns per call through UF12CallFunction, on %zu mixed texts (valid, short, invalid)\n\n",
              kMixSize);
  std::printf("%-18s %8s %11s %6s %12s %6s %9s %9s %6s  %s\n", "function", "ours ns", "swscanf ns", "ratio",
              "strptime ns", "ratio", "short ns", "long ns", "long/", "targets");
  for (uint32_t index = 0; index < kFunctionCount; ++index) {
    const double ours = results.Get(Name("ours", index));
    const double scanned = results.Get(Name("swscanf", index));
    const double strptimed = results.Get(Name("strptime", index));
    const double shortText = results.Get(Name("short", index));
    const double longText = results.Get(Name("long", index));
    const double lengthRatio = shortText > 0.0 ? longText / shortText : 0.0;
    bool met = ours > 0.0;
    if (TakesText(index)) {
      met = met && ours <= 10.0 && scanned >= 20.0 * ours && lengthRatio > 0.0 && lengthRatio <= 1.25;
    } else {
      met = met && ours <= 3.0;
    }
    std::printf("%-18s %8s %11s %6s %12s %6s %9s %9s %6s  %s\n", kFunctionNames[index],
                Cell(ours, "%.2f").c_str(), Cell(scanned, "%.1f").c_str(),
                Cell(ours > 0 ? scanned / ours : 0, "%.1fx").c_str(), Cell(strptimed, "%.1f").c_str(),
                Cell(ours > 0 ? strptimed / ours : 0, "%.1fx").c_str(), Cell(shortText, "%.2f").c_str(),
                Cell(longText, "%.2f").c_str(), Cell(lengthRatio, "%.2f").c_str(), met ? "met" : "MISSED");
  }
  std::printf("\nratio: the platform's time over ours. short, long: one text of %zu units (DTSToTimeStringW: "
              "%zu, cut at 510) and one of %zu units that begins alike; long/: long over short.\n",
              kShortText.size(), kCutLength, kLongLength);
  std::printf("bare call: %.2f ns, UF12CallFunction into a routine that finds no argument (within every ours "
              "ns).\n",
              results.Get("call/bare"));
  std::printf("targets: string functions <= 10 ns, >= 20x swscanf, long/short <= 1.25; DateTime functions "
              "<= 3 ns.\n");
  std::printf("heap allocations: %llu in %llu calls of the eight functions; %llu in a second "
              "UF12GetFunctionDefinitions (the first after UFTerminate: %llu)\n",
              static_cast<unsigned long long>(counts.callAllocations),
              static_cast<unsigned long long>(counts.calls),
              static_cast<unsigned long long>(counts.secondCatalogAllocations),
              static_cast<unsigned long long>(counts.firstCatalogAllocations));
}

} // namespace

int main(int argc, char** argv) {
  // Three short repetitions by default, of which the table takes the
  // fastest; flags given on the command line come later and win.
  std::vector<char*> arguments = {argv[0]};
  std::string repetitions = "--benchmark_repetitions=3";
  std::string minTime = "--benchmark_min_time=0.2";
  arguments.push_back(repetitions.data());
  arguments.push_back(minTime.data());
  arguments.insert(arguments.end(), argv + 1, argv + argc);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  Setup setup;
  Fixture = &setup;
  std::string error;
  if (!LoadUserFunctionLibrary(DefaultLibraryPath(), LoadCall::Plain, setup.library, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  setup.library.initialize();
  if (!AgreesWithBaseline(setup)) {
    return 1;
  }
  const AllocationCounts counts = CountAllocations(setup);

  RegisterAll();
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintTable(reporter, counts);

  setup.library.terminate();
  UnloadUserFunctionLibrary(setup.library);
  return 0;
}
