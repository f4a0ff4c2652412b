// Nanoseconds per call of each of the functions, called through the
// loaded library's UF12CallFunction as a host calls them, on a mix of
// valid, short and invalid texts and on valid texts alone; beside them, in
// the same run and on the same texts, the platform's parsers (swscanf and
// wcstol after widening, glibc's strptime, wcsncpy). Under them the floor,
// a trivial export of another library called the same way, and long texts:
// a time part of 100 and of 510 units, 1,000 spaces before a date, a
// million units. Ends with the tables, the speed targets met or missed,
// the block readers alone and the heap allocations counted over every call.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "block_rows.h"
#include "collecting_reporter.h"
#include "host_records.h"
#include "interleaved.h"
#include "library_loader.h"
#include "other_build.h"
#include "platform_baseline.h"
#include "tests/support/catalog_functions.h"
#include "text_columns.h"

namespace {

using namespace catalog;

using CallFunction = int32_t (*)(uint32_t index, void* invocation);

// Valid, short and invalid texts, the layouts a host meets.
const std::vector<const char16_t*> kMixedTexts = {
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
constexpr std::size_t kRecordCount = 16;

const DateAndTime kMixedDateTimes[kRecordCount] = {
    {2453064, 49507}, {2451544, 0},      {2453064, 3661}, {2453064, 86399}, {-1, 0},        {-1, -1},
    {0, 1},           {13689324, 43200}, {1721423, 59},   {2299160, 7200},  {2440587, 600}, {365, 86398},
    {2453005, 1},     {2453044, 30600},  {1721058, 4},    {5373483, 12345},
};

// One text of 22 units against the same text followed by digits up to a
// million units: a reader bounded by its layout costs the same on both.
constexpr std::size_t kLongLength = 1000000;
const std::u16string kShortText = u"2004/02/29 13:45:07.25";
// The time part of a text of 521 units is cut at 510 units, as is that of
// the million-unit text; one of 100 units is copied whole.
constexpr std::size_t kTimePartStart = 11;
constexpr std::size_t kCutLength = kTimePartStart + 510;
constexpr std::size_t kShortTimeLength = 100;
constexpr std::size_t kLeadingSpaces = 1000;

std::u16string Padded(std::size_t length) {
  std::u16string text = kShortText;
  text.resize(length, u'7');
  return text;
}

struct Setup {
  UserFunctionLibrary library;
  CallFunction floor = nullptr;
  void* floorModule = nullptr;
  std::vector<OutputBuffer> outputs = std::vector<OutputBuffer>(kRecordCount);
  std::u16string longText = Padded(kLongLength);
  std::u16string cutText = Padded(kCutLength);
  std::u16string shortTimeText = Padded(kShortTimeLength);
  std::u16string spacedText = std::u16string(kLeadingSpaces, u' ') + u"2004/02/29 13:45:07";
  PlatformBaseline baseline{kLongLength};
  PlatformCopy cutCopy{cutText.c_str()};
};

Setup* Fixture = nullptr;

// Fresh records for calls of one function, one per text (or DateTime). A
// String result's buffer address stands in the result area, so every
// function gets records of its own.
std::vector<CallRecords> TextCalls(const std::vector<const char16_t*>& texts) {
  std::vector<CallRecords> calls(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    BindText(calls[i], texts[i], Fixture->outputs[i].data());
  }
  return calls;
}

std::vector<CallRecords> MixedCalls(uint32_t index) {
  if (TakesText(index)) {
    return TextCalls(kMixedTexts);
  }
  std::vector<CallRecords> calls(kRecordCount);
  for (std::size_t i = 0; i < kRecordCount; ++i) {
    BindDateTime(calls[i], kMixedDateTimes[i].dayNumber, kMixedDateTimes[i].secondsOfDay);
  }
  return calls;
}

// --- The checks made before timing -----------------------------------------

// The platform's readings and the library's must give the same results on
// every text timed against them, so that both sides do the same work.
bool AgreesWithBaseline(Setup& setup, const std::vector<const char16_t*>& texts, const char* set) {
  bool agrees = true;
  auto expect = [&agrees, set](bool same, const char* function, std::size_t text) {
    if (!same) {
      std::fprintf(stderr, "%s disagrees with the platform on %s text %zu\n", function, set, text);
      agrees = false;
    }
  };
  OutputBuffer expected{};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const char16_t* text = texts[i];
    CallRecords call{};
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
    BindText(call, text, setup.outputs[0].data());
    setup.library.callFunction(kDTSToTimeStringW, call.invocation);
    setup.baseline.TimeString(text, expected.data());
    expect(std::u16string(setup.outputs[0].data()) == std::u16string(expected.data()), "DTSToTimeStringW", i);
  }
  return agrees;
}

bool AgreesWithBaseline(Setup& setup) {
  const bool mixed = AgreesWithBaseline(setup, kMixedTexts, "mixed");
  const bool valid = AgreesWithBaseline(setup, kValidTexts, "valid");
  const bool longer = AgreesWithBaseline(
      setup, {setup.cutText.c_str(), setup.shortTimeText.c_str(), setup.spacedText.c_str()}, "long");
  return mixed && valid && longer;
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
    std::vector<CallRecords> calls = MixedCalls(index);
    if (TakesText(index)) {
      calls.resize(kRecordCount + 2);
      BindText(calls[kRecordCount], setup.longText.c_str(), output.data());
      BindText(calls[kRecordCount + 1], setup.cutText.c_str(), output.data());
    }
    before = HeapAllocationCount();
    for (int round = 0; round < 100; ++round) {
      for (CallRecords& call : calls) {
        setup.library.callFunction(index, call.invocation);
      }
    }
    counts.callAllocations += HeapAllocationCount() - before;
    counts.calls += 100 * calls.size();
  }
  return counts;
}

// --- Benchmarks ------------------------------------------------------------

// Times calls of `index` through `callFunction`, one on each record.
void TimeCalls(benchmark::State& state, CallFunction callFunction, uint32_t index,
               std::vector<CallRecords>& calls) {
  for (auto _ : state) {
    for (CallRecords& call : calls) {
      benchmark::DoNotOptimize(callFunction(index, call.invocation));
      benchmark::ClobberMemory();
    }
  }
  SetCalls(state, calls.size());
}

void Ours(benchmark::State& state, uint32_t index) {
  std::vector<CallRecords> calls = MixedCalls(index);
  TimeCalls(state, Fixture->library.callFunction, index, calls);
}

void OursOnValidTexts(benchmark::State& state, uint32_t index) {
  std::vector<CallRecords> calls = TextCalls(kValidTexts);
  TimeCalls(state, Fixture->library.callFunction, index, calls);
}

// The host's call alone: UF12CallFunction into DateTimeToDate on records
// without an argument, answered with 6.
void BareCall(benchmark::State& state) {
  std::vector<CallRecords> calls(kRecordCount);
  TimeCalls(state, Fixture->library.callFunction, kDateTimeToDate, calls);
}

// The floor under every row of ours: the same loop calling the trivial
// export of another library on the valid texts, whose first unit it reads.
void FloorCall(benchmark::State& state) {
  std::vector<CallRecords> calls = TextCalls(kValidTexts);
  TimeCalls(state, Fixture->floor, kDateTimeToDate, calls);
}

// The same text in as many records as the mix has, so that the timing
// differs from the mix's only by the text.
void OursOnOneText(benchmark::State& state, uint32_t index, const std::u16string* text) {
  std::vector<CallRecords> calls(kRecordCount);
  for (std::size_t i = 0; i < kRecordCount; ++i) {
    BindText(calls[i], text->c_str(), Fixture->outputs[i].data());
  }
  TimeCalls(state, Fixture->library.callFunction, index, calls);
}

template <typename Reading>
void Platform(benchmark::State& state, const std::vector<const char16_t*>* texts, Reading reading) {
  PlatformBaseline& baseline = Fixture->baseline;
  for (auto _ : state) {
    for (const char16_t* text : *texts) {
      benchmark::DoNotOptimize(reading(baseline, text));
      benchmark::ClobberMemory();
    }
  }
  SetCalls(state, texts->size());
}

void PlatformCopy510(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(Fixture->cutCopy.Copy());
    benchmark::ClobberMemory();
  }
  SetCalls(state, 1);
}

std::string Name(const char* family, uint32_t index) {
  return std::string(family) + "/" + kFunctionNames[index];
}

template <typename Reading>
void AddPlatform(const char* family, uint32_t index, const std::vector<const char16_t*>* texts,
                 Reading reading) {
  benchmark::RegisterBenchmark(Name(family, index).c_str(), [texts, reading](benchmark::State& state) {
    Platform(state, texts, reading);
  });
}

// The platform's reading of each string function.
template <typename Add> void ForEachSwscanfReading(Add add) {
  OutputBuffer* output = &Fixture->outputs[0];
  using B = PlatformBaseline;
  add(kDTSToDateW, [](B& b, const char16_t* t) { return b.Date(t); });
  add(kDTSToTimeStringW, [output](B& b, const char16_t* t) {
    b.TimeString(t, output->data());
    return (*output)[0];
  });
  add(kDTSToSecondsW, [](B& b, const char16_t* t) { return b.Seconds(t); });
  add(kDTSToDateTimeW, [](B& b, const char16_t* t) { return b.DateTime(t); });
  add(kDTSToTimeFieldW, [](B& b, const char16_t* t) { return b.TimeField(t); });
}

std::vector<const char16_t*> SpacedTexts;

void RegisterAll() {
  for (uint32_t index = 0; index < kFunctionCount; ++index) {
    benchmark::RegisterBenchmark(Name("ours", index).c_str(), Ours, index);
  }
  for (uint32_t index = 0; index < kFunctionCount; ++index) {
    if (TakesText(index)) {
      benchmark::RegisterBenchmark(Name("valid", index).c_str(), OursOnValidTexts, index);
    }
  }
  benchmark::RegisterBenchmark("call/bare", BareCall);
  benchmark::RegisterBenchmark("call/floor", FloorCall);
  ForEachSwscanfReading(
      [](uint32_t index, auto reading) { AddPlatform("swscanf", index, &kMixedTexts, reading); });
  ForEachSwscanfReading(
      [](uint32_t index, auto reading) { AddPlatform("swscanf-valid", index, &kValidTexts, reading); });
  using B = PlatformBaseline;
  AddPlatform("strptime", kDTSToDateW, &kMixedTexts,
              [](B& b, const char16_t* t) { return b.StrptimeDate(t); });
  AddPlatform("strptime", kDTSToSecondsW, &kMixedTexts,
              [](B& b, const char16_t* t) { return b.StrptimeSeconds(t); });
  AddPlatform("strptime", kDTSToDateTimeW, &kMixedTexts,
              [](B& b, const char16_t* t) { return b.StrptimeDateTime(t); });
  AddPlatform("strptime", kDTSToTimeFieldW, &kMixedTexts,
              [](B& b, const char16_t* t) { return b.StrptimeTime(t); });
  for (uint32_t index = 0; index < kFunctionCount; ++index) {
    if (!TakesText(index)) {
      continue;
    }
    const std::u16string* shortText = index == kDTSToTimeStringW ? &Fixture->cutText : &kShortText;
    benchmark::RegisterBenchmark(Name("short", index).c_str(), OursOnOneText, index, shortText);
    benchmark::RegisterBenchmark(Name("long", index).c_str(), OursOnOneText, index, &Fixture->longText);
  }
  benchmark::RegisterBenchmark(Name("time100", kDTSToTimeStringW).c_str(), OursOnOneText, kDTSToTimeStringW,
                               &Fixture->shortTimeText);
  benchmark::RegisterBenchmark("wcsncpy/510", PlatformCopy510);
  benchmark::RegisterBenchmark(Name("spaced", kDTSToDateW).c_str(), OursOnOneText, kDTSToDateW,
                               &Fixture->spacedText);
  SpacedTexts = {Fixture->spacedText.c_str()};
  AddPlatform("swscanf-spaced", kDTSToDateW, &SpacedTexts, [](B& b, const char16_t* t) { return b.Date(t); });
  RegisterBlockRows(kValidTexts);
}

// --- The tables ------------------------------------------------------------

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

// Long texts cost no more than short ones up to this ratio.
constexpr double kLengthRatioLimit = 1.25;

void PrintFunctionTable(const CollectingReporter& results) {
  std::printf("\nDate Time String User Function Library, %s, %s\n", Today().c_str(), Machine().c_str());
  std::printf(
      "ns per call through UF12CallFunction: mix, %zu texts (valid, short, invalid); valid, %zu texts of "
      "the full layout\n\n",
      kMixedTexts.size(), kValidTexts.size());
  std::printf("%-18s %7s %8s %6s %9s %6s | %8s %8s %6s | %8s %8s %6s\n", "function", "mix ns", "swscanf",
              "ratio", "strptime", "ratio", "valid ns", "swscanf", "ratio", "short ns", "long ns", "long/");
  for (uint32_t index = 0; index < kFunctionCount; ++index) {
    const double ours = results.Get(Name("ours", index));
    const double scanned = results.Get(Name("swscanf", index));
    const double strptimed = results.Get(Name("strptime", index));
    const double valid = results.Get(Name("valid", index));
    const double validScanned = results.Get(Name("swscanf-valid", index));
    const double shortText = results.Get(Name("short", index));
    const double longText = results.Get(Name("long", index));
    std::printf("%-18s %7s %8s %6s %9s %6s | %8s %8s %6s | %8s %8s %6s\n", kFunctionNames[index],
                Cell(ours, "%.2f").c_str(), Cell(scanned, "%.1f").c_str(), RatioCell(scanned, ours).c_str(),
                Cell(strptimed, "%.1f").c_str(), RatioCell(strptimed, ours).c_str(),
                Cell(valid, "%.2f").c_str(), Cell(validScanned, "%.1f").c_str(),
                RatioCell(validScanned, valid).c_str(), Cell(shortText, "%.2f").c_str(),
                Cell(longText, "%.2f").c_str(),
                Cell(shortText > 0.0 ? longText / shortText : 0.0, "%.2f").c_str());
  }
  std::printf("\nratio: the platform's time over ours. short, long: one text of %zu units (DTSToTimeStringW: "
              "%zu, cut at 510) and one of %zu units that begins alike; long/: long over short.\n",
              kShortText.size(), kCutLength, kLongLength);
  std::printf("floor: %.2f ns, a trivial export of another library called through a pointer as "
              "UF12CallFunction is, reading the text pointer and the text's first unit.\n",
              results.Get("call/floor"));
  std::printf("bare call: %.2f ns, UF12CallFunction into a routine that finds no argument.\n",
              results.Get("call/bare"));
  std::printf("DTSToTimeStringW: %.2f ns on %zu units, %.2f ns on %zu (cut at 510); wcsncpy of the same 510 "
              "wchar_t: %.2f ns.\n",
              results.Get(Name("time100", kDTSToTimeStringW)), kShortTimeLength,
              results.Get(Name("short", kDTSToTimeStringW)), kCutLength, results.Get("wcsncpy/510"));
  std::printf("DTSToDateW after %zu spaces: %.2f ns; swscanf: %.1f ns.\n", kLeadingSpaces,
              results.Get(Name("spaced", kDTSToDateW)), results.Get(Name("swscanf-spaced", kDTSToDateW)));
}

// --- The targets, timed interleaved ------------------------------------------

// A side of ours: calls of `index` through `callFunction` on its records.
TimedSide CallSide(CallFunction callFunction, uint32_t index, std::vector<CallRecords> records) {
  auto calls = std::make_shared<std::vector<CallRecords>>(std::move(records));
  return {[callFunction, index, calls] {
            for (CallRecords& call : *calls) {
              benchmark::DoNotOptimize(callFunction(index, call.invocation));
              benchmark::ClobberMemory();
            }
          },
          calls->size()};
}

std::vector<CallRecords> OneTextCalls(const std::u16string& text) {
  std::vector<CallRecords> calls(kRecordCount);
  for (std::size_t i = 0; i < kRecordCount; ++i) {
    BindText(calls[i], text.c_str(), Fixture->outputs[i].data());
  }
  return calls;
}

template <typename Reading>
TimedSide PlatformSide(const std::vector<const char16_t*>& texts, Reading reading) {
  return {[&texts, reading] {
            for (const char16_t* text : texts) {
              benchmark::DoNotOptimize(reading(Fixture->baseline, text));
              benchmark::ClobberMemory();
            }
          },
          texts.size()};
}

// One target: `ours` at least `factor` times faster than `other` (or, for
// a limit, at most `factor` times slower).
struct Target {
  std::string what;
  TimedSide ours;
  std::string against;
  TimedSide other;
  double factor;
  bool atMost; // ours / other <= factor, else other / ours >= factor
};

std::vector<Target> Targets() {
  using B = PlatformBaseline;
  const auto date = [](B& b, const char16_t* t) { return b.Date(t); };
  const CallFunction call = Fixture->library.callFunction;
  std::vector<Target> targets;
  targets.push_back({"DTSToDateW, valid texts", CallSide(call, kDTSToDateW, TextCalls(kValidTexts)),
                     "swscanf, the same texts", PlatformSide(kValidTexts, date), 20.0, false});
  targets.push_back({"DTSToDateTimeW, valid texts", CallSide(call, kDTSToDateTimeW, TextCalls(kValidTexts)),
                     "the floor", CallSide(Fixture->floor, kDateTimeToDate, TextCalls(kValidTexts)), 5.0,
                     true});
  targets.push_back({"DTSToTimeStringW, 521 units",
                     CallSide(call, kDTSToTimeStringW, OneTextCalls(Fixture->cutText)),
                     "wcsncpy of its 510 units",
                     {[] {
                        benchmark::DoNotOptimize(Fixture->cutCopy.Copy());
                        benchmark::ClobberMemory();
                      },
                      1},
                     1.0,
                     true});
  targets.push_back({"DTSToDateTimeW, valid texts", CallSide(call, kDTSToDateTimeW, TextCalls(kValidTexts)),
                     "swscanf, the same texts",
                     PlatformSide(kValidTexts, [](B& b, const char16_t* t) { return b.DateTime(t); }), 20.0,
                     false});
  targets.push_back({"DTSToTimeFieldW, valid texts", CallSide(call, kDTSToTimeFieldW, TextCalls(kValidTexts)),
                     "swscanf, the same texts",
                     PlatformSide(kValidTexts, [](B& b, const char16_t* t) { return b.TimeField(t); }), 20.0,
                     false});
  targets.push_back({"DTSToSecondsW, valid texts", CallSide(call, kDTSToSecondsW, TextCalls(kValidTexts)),
                     "swscanf, the same texts",
                     PlatformSide(kValidTexts, [](B& b, const char16_t* t) { return b.Seconds(t); }), 20.0,
                     false});
  targets.push_back({"DTSToDateW, after 1000 spaces",
                     CallSide(call, kDTSToDateW, OneTextCalls(Fixture->spacedText)), "swscanf, the same text",
                     PlatformSide(SpacedTexts, date), 12.0, false});
  for (uint32_t index = 0; index < kFunctionCount; ++index) {
    if (!TakesText(index)) {
      continue;
    }
    const std::u16string& shortText = index == kDTSToTimeStringW ? Fixture->cutText : kShortText;
    targets.push_back({std::string(kFunctionNames[index]) + ", 1M units",
                       CallSide(call, index, OneTextCalls(Fixture->longText)),
                       "the same, " + std::to_string(shortText.size()) + " units",
                       CallSide(call, index, OneTextCalls(shortText)), kLengthRatioLimit, true});
  }
  return targets;
}

// Each target is timed in this many runs of interleaved rounds; the runs'
// ratios must agree within kSpreadLimit for the ratio to count.
constexpr int kRuns = 5;
constexpr int kRoundsPerRun = 121;
constexpr double kRoundNanoseconds = 200e3;
constexpr double kSpreadLimit = 0.10;

void PrintTargets() {
  std::printf(
      "\ntargets, timed interleaved: %d runs of %d alternating rounds each, dealt to the runs in turn "
      "after %d rounds left out, the median of the rounds' ratios per run\n(ratio: the slower over the "
      "faster, as the bound reads; spread: the largest run's ratio over the smallest, less 1)\n",
      kRuns, kRoundsPerRun, kWarmUpRounds);
  std::printf("  %-32s %8s  %-26s %8s  %-39s %7s %7s  %-7s\n", "ours", "ns", "against", "ns",
              "the runs' ratios", "median", "spread", "bound");
  for (const Target& target : Targets()) {
    std::vector<double> ratios;
    std::vector<double> ours;
    std::vector<double> other;
    std::string runs;
    for (const InterleavedRun& timed :
         TimeInterleavedRuns(target.ours, target.other, kRuns, kRoundsPerRun, kRoundNanoseconds)) {
      ratios.push_back(target.atMost ? timed.ratio : 1.0 / timed.ratio);
      ours.push_back(timed.first);
      other.push_back(timed.second);
      char cell[16];
      std::snprintf(cell, sizeof cell, "%s%.2f", runs.empty() ? "" : " ", ratios.back());
      runs += cell;
    }
    const double ratio = Median(ratios);
    const double spread =
        *std::max_element(ratios.begin(), ratios.end()) / *std::min_element(ratios.begin(), ratios.end()) -
        1.0;
    const bool met = target.atMost ? ratio <= target.factor : ratio >= target.factor;
    char bound[32];
    std::snprintf(bound, sizeof bound, "%s %gx", target.atMost ? "<=" : ">=", target.factor);
    std::printf("  %-32s %8.2f  %-26s %8.2f  %-39s %6.2fx %6.1f%%  %-7s %s%s\n", target.what.c_str(),
                Median(ours), target.against.c_str(), Median(other), runs.c_str(), ratio, 100.0 * spread,
                bound, met ? "met" : "MISSED",
                spread <= kSpreadLimit ? "" : " (spread above 10%: not yet a measurement)");
  }
}

// --- Another build against this one -----------------------------------------

// Each function of `other` against the same function of this build, timed
// interleaved on the same texts: valid texts for the string functions, the
// mixed DateTime values for the others. For a change whose gain is smaller
// than the spread between runs of the benchmark.
int CompareBuilds(const std::string& otherPath) {
  UserFunctionLibrary other;
  if (!LoadOtherBuild(otherPath, other)) {
    return 1;
  }
  std::printf("%s against this build: its ns per call and ours, then the ratio of %d runs of %d interleaved "
              "rounds: its time over ours\n",
              otherPath.c_str(), kRuns, kRoundsPerRun);
  for (uint32_t index = 0; index < kFunctionCount; ++index) {
    const auto records = [index] { return TakesText(index) ? TextCalls(kValidTexts) : MixedCalls(index); };
    const TimedSide ours = CallSide(Fixture->library.callFunction, index, records());
    const TimedSide theirs = CallSide(other.callFunction, index, records());
    const ComparedRuns compared =
        CompareRuns(TimeInterleavedRuns(theirs, ours, kRuns, kRoundsPerRun, kRoundNanoseconds));
    std::printf("  %-18s %7.2f %7.2f %s  median %.3f\n", kFunctionNames[index], compared.theirs,
                compared.ours, compared.ratios.c_str(), compared.ratio);
  }
  UnloadOtherBuild(other);
  return 0;
}

void PrintAllocations(const AllocationCounts& counts) {
  std::printf("\nheap allocations: %llu in %llu calls of the functions; %llu in a second "
              "UF12GetFunctionDefinitions (the first after UFTerminate: %llu)\n",
              static_cast<unsigned long long>(counts.callAllocations),
              static_cast<unsigned long long>(counts.calls),
              static_cast<unsigned long long>(counts.secondCatalogAllocations),
              static_cast<unsigned long long>(counts.firstCatalogAllocations));
}

// The trivial export, from the library built beside the benchmark.
bool LoadFloor(Setup& setup) {
  setup.floorModule = dlopen((ExecutableFolder() + "libdtstring_floor.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  if (setup.floorModule == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    return false;
  }
  setup.floor = reinterpret_cast<CallFunction>(dlsym(setup.floorModule, "FloorCallFunction"));
  return setup.floor != nullptr;
}

} // namespace

int main(int argc, char** argv) {
  // Three short repetitions by default, of which the tables take the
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
  if (!LoadFloor(setup)) {
    return 1;
  }
  setup.library.initialize();
  if (!AgreesWithBaseline(setup)) {
    return 1;
  }
  const std::string against = "--against=";
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]).rfind(against, 0) == 0) {
      return CompareBuilds(std::string(argv[i]).substr(against.size()));
    }
  }
  const AllocationCounts counts = CountAllocations(setup);

  RegisterAll();
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintFunctionTable(reporter);
  PrintTargets();
  PrintBlockTable(reporter);
  PrintAllocations(counts);

  setup.library.terminate();
  UnloadUserFunctionLibrary(setup.library);
  dlclose(setup.floorModule);
  return 0;
}
