// The four reading functions on columns of distinct texts (text_columns.h),
// through the loaded library's UF12CallFunction as a host calls them, each
// against the floor library built by the same toolchain, and on Linux
// against glibc's swscanf on the same texts.
//
// One program for both builds. `--serve` answers rounds on standard input:
// each "round" line times every function on every column and the floor
// and answers one line of nanoseconds per call. Without it the program
// times the build beside it; with `--windows=PROGRAM --wine=WINE` (Linux
// only) it also starts PROGRAM, the Windows build of this program, under
// Wine, and alternates its own rounds with the Windows process's, the
// process that goes first alternating too, so that both builds meet the
// same state of the machine. Both processes run on the cores this one may
// use: pin it to one core. It prints each build's table and the targets.
//
// `--against=OTHER` times each function of another build of the library
// (OTHER is its file) against the one beside the program, interleaved on
// every column.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host_records.h"
#include "interleaved.h"
#include "library_loader.h"
#include "other_build.h"
#include "platform_module.h"
#include "tests/support/catalog_functions.h"
#include "text_columns.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>

#include "platform_baseline.h"
#endif

namespace {

using namespace catalog;
using CallFunction = int32_t (*)(uint32_t index, void* invocation);

// The functions timed on the columns.
const uint32_t kTimedFunctions[] = {kDTSToDateW, kDTSToDateTimeW, kDTSToTimeFieldW, kDTSToSecondsW};
constexpr std::size_t kTimedFunctionCount = sizeof kTimedFunctions / sizeof kTimedFunctions[0];

#ifdef _WIN32
const char* const kFloorFileName = "dtstring_floor.dll";
#else
const char* const kFloorFileName = "libdtstring_floor.so";
#endif

// Each side of a round makes this many calls: one pass over a column, or
// passes over the 16 texts until as many calls are made.
constexpr std::size_t kCallsPerSide = kColumnTexts;

// Each comparison is timed in this many runs of this many rounds. The
// rounds are dealt to the runs in turn after kWarmUpRounds rounds left out
// (interleaved.h), so that each run samples the whole time and a stretch of
// other load on the machine falls on every run alike.
constexpr int kRuns = 5;
constexpr int kRoundsPerRun = 121;

// A column's records, each column's texts and records starting a page
// (page_aligned.h).
using ColumnRecords = std::vector<CallRecords, PageAligned<CallRecords>>;

struct Bench {
  UserFunctionLibrary library;
  CallFunction floor = nullptr;
  std::vector<TextColumn> columns = MakeTextColumns();
  std::vector<ColumnRecords> records; // one record per text of each column
#ifndef _WIN32
  PlatformBaseline baseline{64};
#endif
};

// The floor's export from the library built beside the program.
bool Load(Bench& bench) {
  std::string error;
  if (!LoadUserFunctionLibrary(DefaultLibraryPath(), LoadCall::Plain, bench.library, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  void* floorModule = OpenModule(ExecutableFolder() + kFloorFileName, LoadCall::Plain, error);
  if (floorModule == nullptr) {
    std::fprintf(stderr, "%s: %s\n", kFloorFileName, error.c_str());
    return false;
  }
  bench.floor = reinterpret_cast<CallFunction>(FindModuleSymbol(floorModule, "FloorCallFunction"));
  if (bench.floor == nullptr) {
    std::fprintf(stderr, "%s has no FloorCallFunction\n", kFloorFileName);
    return false;
  }
  bench.library.initialize();
  for (const TextColumn& column : bench.columns) {
    ColumnRecords records(column.texts.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      BindText(records[i], column.texts[i], nullptr);
    }
    bench.records.push_back(std::move(records));
  }
  return true;
}

double NanosecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

// ns per call of `index` through `call` over the records, kCallsPerSide
// calls in all.
double TimeCalls(CallFunction call, uint32_t index, ColumnRecords& records) {
  const std::size_t passes = std::max<std::size_t>(1, kCallsPerSide / records.size());
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t pass = 0; pass < passes; ++pass) {
    for (CallRecords& record : records) {
      call(index, record.invocation);
      // The result must reach memory before the next call, as a host
      // reads it.
      asm volatile("" ::: "memory");
    }
  }
  return NanosecondsSince(start) / static_cast<double>(passes * records.size());
}

// One round's times: for each column and function the floor, ours and
// (Linux) swscanf, at CellIndex.
using Round = std::vector<double>;

enum Side : std::size_t { kFloorSide, kOursSide, kSwscanfSide };

std::size_t SidesPerCell(bool withSwscanf) { return withSwscanf ? 3 : 2; }

std::size_t CellIndex(std::size_t column, std::size_t function, Side side, std::size_t sides) {
  return (column * kTimedFunctionCount + function) * sides + side;
}

#ifndef _WIN32
double ReadingOf(PlatformBaseline& baseline, uint32_t index, const char16_t* text) {
  switch (index) {
  case kDTSToDateW:
    return baseline.Date(text);
  case kDTSToDateTimeW:
    return baseline.DateTime(text).secondsOfDay;
  case kDTSToTimeFieldW:
    return baseline.TimeField(text);
  default:
    return baseline.Seconds(text);
  }
}

// Where the readings' sum goes, so that none of them is left out.
volatile double ReadingSink = 0.0;

double TimeSwscanf(Bench& bench, uint32_t index, const TextColumn& column) {
  const std::size_t passes = std::max<std::size_t>(1, kCallsPerSide / column.texts.size());
  double sum = 0.0;
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t pass = 0; pass < passes; ++pass) {
    for (const char16_t* text : column.texts) {
      sum += ReadingOf(bench.baseline, index, text);
    }
  }
  const double elapsed = NanosecondsSince(start);
  ReadingSink = sum;
  return elapsed / static_cast<double>(passes * column.texts.size());
}
#endif

// Times every cell once. Each function is timed beside a pass of the
// floor over the same records, the one that goes first alternating; a
// column is passed over once untimed first, so that the first side timed
// meets it in the caches as the others do. swscanf, a pass of which takes
// twenty of ours, comes after.
Round TimeRound(Bench& bench, int round, bool withSwscanf) {
  const std::size_t sides = SidesPerCell(withSwscanf);
  Round times(bench.columns.size() * kTimedFunctionCount * sides);
  for (std::size_t c = 0; c < bench.columns.size(); ++c) {
    ColumnRecords& records = bench.records[c];
    TimeCalls(bench.floor, kDateTimeToDate, records);
    for (std::size_t f = 0; f < kTimedFunctionCount; ++f) {
      const auto floor = [&] {
        times[CellIndex(c, f, kFloorSide, sides)] = TimeCalls(bench.floor, kDateTimeToDate, records);
      };
      const auto ours = [&] {
        times[CellIndex(c, f, kOursSide, sides)] =
            TimeCalls(bench.library.callFunction, kTimedFunctions[f], records);
      };
      if ((static_cast<std::size_t>(round) + f) % 2 == 0) {
        floor();
        ours();
      } else {
        ours();
        floor();
      }
    }
#ifndef _WIN32
    for (std::size_t f = 0; withSwscanf && f < kTimedFunctionCount; ++f) {
      times[CellIndex(c, f, kSwscanfSide, sides)] = TimeSwscanf(bench, kTimedFunctions[f], bench.columns[c]);
    }
#endif
  }
  return times;
}

// A sum of every result on every column, so that two builds can be seen to
// give the same results on the texts they were timed on.
unsigned long long ResultSum(Bench& bench) {
  unsigned long long sum = 0;
  for (ColumnRecords& records : bench.records) {
    for (const uint32_t index : kTimedFunctions) {
      for (CallRecords& record : records) {
        bench.library.callFunction(index, record.invocation);
        sum = sum * 31 + static_cast<uint32_t>(ResultInt32(record)) +
              7u * static_cast<uint32_t>(ResultInt32(record, 4));
      }
    }
  }
  return sum;
}

std::string RoundLine(const Round& round) {
  std::string line;
  char cell[32];
  for (double time : round) {
    std::snprintf(cell, sizeof cell, "%s%.4f", line.empty() ? "" : " ", time);
    line += cell;
  }
  return line;
}

// Answers "sum" and "round N" lines until "quit" or the end of input.
int Serve(Bench& bench) {
  std::printf("ready %zu\n", bench.columns.size() * kTimedFunctionCount * SidesPerCell(false));
  std::fflush(stdout);
  char line[64];
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
    if (std::strncmp(line, "sum", 3) == 0) {
      std::printf("%llu\n", ResultSum(bench));
    } else if (std::strncmp(line, "round ", 6) == 0) {
      std::printf("%s\n", RoundLine(TimeRound(bench, std::atoi(line + 6), false)).c_str());
    } else {
      break;
    }
    std::fflush(stdout);
  }
  return 0;
}

// --- Another build against this one -----------------------------------------

int CompareBuilds(Bench& bench, const std::string& otherPath) {
  UserFunctionLibrary other;
  if (!LoadOtherBuild(otherPath, other)) {
    return 1;
  }
  std::printf("%s against this build, on each column: its ns per call and ours, then the ratio of %d runs "
              "of %d interleaved rounds (its time over ours) and their median\n",
              otherPath.c_str(), kRuns, kRoundsPerRun);
  for (const uint32_t index : kTimedFunctions) {
    for (std::size_t c = 0; c < bench.columns.size(); ++c) {
      ColumnRecords* records = &bench.records[c];
      const auto side = [records, index](CallFunction call) {
        return TimedSide{[records, call, index] { TimeCalls(call, index, *records); }, kCallsPerSide};
      };
      const TimedSide theirs = side(other.callFunction);
      const TimedSide ours = side(bench.library.callFunction);
      const ComparedRuns compared = CompareRuns(TimeInterleavedRuns(theirs, ours, kRuns, kRoundsPerRun, 0.0));
      std::printf("  %-16s %-10s %7.2f %7.2f %s  median %.3f\n", kFunctionNames[index],
                  bench.columns[c].name.c_str(), compared.theirs, compared.ours, compared.ratios.c_str(),
                  compared.ratio);
      std::fflush(stdout);
    }
  }
  UnloadOtherBuild(other);
  return 0;
}

#ifndef _WIN32
// --- The driver ----------------------------------------------------------------

// The bounds the targets hold each build to, and the runs' rounds. The
// floor factor is the anchor's: the fastest published SIMD parser of a
// fixed eight-bit timestamp, one plain call, takes about 2.2 to 3.1 times
// the floor on the same moments, so a function at or under 2.2 times the
// floor through the dispatch is at least as fast as the anchor.
constexpr double kSwscanfFactor = 20.0;
constexpr double kFloorFactor = 2.2;
constexpr double kBuildFactor = 1.10;
constexpr double kSpreadLimit = 0.05;
const char* const kAnchorOverTheFloor = " (the anchor's call: about 2.2-3.1x)";

// The Windows build of this program under Wine, answering rounds through
// two pipes.
class WindowsProcess {
public:
  bool Start(const std::string& wine, const std::string& program) {
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
      return false;
    }
    pid_ = fork();
    if (pid_ == 0) {
      dup2(toChild[0], 0);
      dup2(fromChild[1], 1);
      close(toChild[1]);
      close(fromChild[0]);
      execl(wine.c_str(), wine.c_str(), program.c_str(), "--serve", static_cast<char*>(nullptr));
      std::perror(wine.c_str());
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    in_ = fdopen(toChild[1], "w");
    out_ = fdopen(fromChild[0], "r");
    const std::string ready = Ask("");
    return ready.rfind("ready ", 0) == 0;
  }

  // Sends `request` (none when empty) and returns the answer line.
  std::string Ask(const std::string& request) {
    if (!request.empty()) {
      std::fprintf(in_, "%s\n", request.c_str());
      std::fflush(in_);
    }
    std::string answer;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out_) != nullptr) {
      answer += buffer;
      if (!answer.empty() && answer.back() == '\n') {
        answer.pop_back();
        break;
      }
    }
    return answer;
  }

  Round AskRound(int round) {
    const std::string line = Ask("round " + std::to_string(round));
    Round times;
    const char* cursor = line.c_str();
    char* end = nullptr;
    for (double time = std::strtod(cursor, &end); end != cursor; time = std::strtod(cursor, &end)) {
      times.push_back(time);
      cursor = end;
    }
    return times;
  }

  ~WindowsProcess() {
    if (in_ != nullptr) {
      std::fprintf(in_, "quit\n");
      std::fclose(in_);
    }
    if (out_ != nullptr) {
      std::fclose(out_);
    }
    if (pid_ > 0) {
      waitpid(pid_, nullptr, 0);
    }
  }

private:
  pid_t pid_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
};

// One target's ratio in each run, per function and column.
struct TargetRuns {
  std::string what;
  double factor;
  bool atMost;
  // [function][column][run]
  std::vector<std::vector<std::vector<double>>> ratios;
};

TargetRuns MakeTarget(const std::string& what, double factor, bool atMost, std::size_t columns) {
  return {what, factor, atMost,
          std::vector<std::vector<std::vector<double>>>(kTimedFunctionCount,
                                                        std::vector<std::vector<double>>(columns))};
}

struct BuildTimes {
  std::string name;
  std::size_t sides;
  std::vector<Round> rounds; // every round of every run
};

double CellMedian(const BuildTimes& build, std::size_t cell) {
  std::vector<double> values;
  for (const Round& round : build.rounds) {
    values.push_back(round[cell]);
  }
  return Median(values);
}

// The median of a ratio of two cells, each cell taken from its build's
// round, over the rounds from `first` on, `step` apart.
double RatioMedian(const std::vector<Round>& top, std::size_t topCell, const std::vector<Round>& bottom,
                   std::size_t bottomCell, std::size_t first, std::size_t step) {
  std::vector<double> ratios;
  for (std::size_t r = first; r < top.size(); r += step) {
    ratios.push_back(top[r][topCell] / bottom[r][bottomCell]);
  }
  return Median(ratios);
}

void PrintBuildTable(const BuildTimes& build, const std::vector<TextColumn>& columns) {
  const bool withSwscanf = build.sides == SidesPerCell(true);
  const int width = withSwscanf ? 22 : 14;
  std::printf("\n%s: ns per call through UF12CallFunction, the median of %zu rounds; x: over the floor%s\n",
              build.name.c_str(), build.rounds.size(), withSwscanf ? "; then swscanf's time over ours" : "");
  std::printf("%-16s", "function");
  for (const TextColumn& column : columns) {
    std::printf(" | %-*s", width, column.name.c_str());
  }
  std::printf("\n");
  for (std::size_t f = 0; f <= kTimedFunctionCount; ++f) {
    std::printf("%-16s", f == 0 ? "the floor" : kFunctionNames[kTimedFunctions[f - 1]]);
    for (std::size_t c = 0; c < columns.size(); ++c) {
      char cell[64];
      if (f == 0) {
        std::snprintf(cell, sizeof cell, "%6.2f",
                      CellMedian(build, CellIndex(c, 0, kFloorSide, build.sides)));
      } else {
        const std::size_t ours = CellIndex(c, f - 1, kOursSide, build.sides);
        const std::size_t floor = CellIndex(c, f - 1, kFloorSide, build.sides);
        const int used = std::snprintf(cell, sizeof cell, "%6.2f %4.2fx", CellMedian(build, ours),
                                       RatioMedian(build.rounds, ours, build.rounds, floor, 0, 1));
        if (withSwscanf) {
          const std::size_t scanned = CellIndex(c, f - 1, kSwscanfSide, build.sides);
          std::snprintf(cell + used, sizeof cell - static_cast<std::size_t>(used), " %5.1fx",
                        RatioMedian(build.rounds, scanned, build.rounds, ours, 0, 1));
        }
      }
      std::printf(" | %-*s", width, cell);
    }
    std::printf("\n");
  }
}

bool PrintTarget(const TargetRuns& target, const std::vector<TextColumn>& columns) {
  std::printf("\n%s (%s %gx): the %d runs' ratios, their median and spread\n", target.what.c_str(),
              target.atMost ? "at most" : "at least", target.factor, kRuns);
  bool allMet = true;
  for (std::size_t f = 0; f < kTimedFunctionCount; ++f) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const std::vector<double>& runs = target.ratios[f][c];
      std::string cells;
      char cell[16];
      for (double ratio : runs) {
        std::snprintf(cell, sizeof cell, " %6.2f", ratio);
        cells += cell;
      }
      const double median = Median(runs);
      const double spread =
          *std::max_element(runs.begin(), runs.end()) / *std::min_element(runs.begin(), runs.end()) - 1.0;
      const bool met = std::all_of(runs.begin(), runs.end(), [&target](double ratio) {
        return target.atMost ? ratio <= target.factor : ratio >= target.factor;
      });
      allMet = allMet && met && spread <= kSpreadLimit;
      std::printf("  %-16s %-10s %s  median %6.2fx  spread %5.1f%%  %s%s\n",
                  kFunctionNames[kTimedFunctions[f]], columns[c].name.c_str(), cells.c_str(), median,
                  100.0 * spread, met ? "met" : "MISSED",
                  spread <= kSpreadLimit ? "" : " (spread above the limit: not yet a measurement)");
    }
  }
  return allMet;
}

int Drive(Bench& bench, const std::string& wine, const std::string& windowsProgram) {
  std::unique_ptr<WindowsProcess> windows;
  if (!windowsProgram.empty()) {
    windows = std::make_unique<WindowsProcess>();
    if (!windows->Start(wine, windowsProgram)) {
      std::fprintf(stderr, "the Windows build %s did not start under %s\n", windowsProgram.c_str(),
                   wine.c_str());
      return 1;
    }
    const unsigned long long linuxSum = ResultSum(bench);
    const unsigned long long windowsSum = std::strtoull(windows->Ask("sum").c_str(), nullptr, 10);
    if (linuxSum != windowsSum) {
      std::fprintf(stderr, "the two builds' results differ on the columns\n");
      return 1;
    }
  }
  const std::vector<TextColumn>& columns = bench.columns;
  BuildTimes linuxBuild{"Linux libdtstring.so (g++)", SidesPerCell(true), {}};
  BuildTimes win{"Windows dtstring.dll (clang, under Wine)", SidesPerCell(false), {}};
  // Rounds left out first (interleaved.h).
  int round = 0;
  for (; round < kWarmUpRounds; ++round) {
    TimeRound(bench, round, true);
    if (windows) {
      windows->AskRound(round);
    }
  }
  for (int r = 0; r < kRuns * kRoundsPerRun; ++r) {
    ++round;
    if (windows && round % 2 == 0) {
      win.rounds.push_back(windows->AskRound(round));
    }
    linuxBuild.rounds.push_back(TimeRound(bench, round, true));
    if (windows && round % 2 == 1) {
      win.rounds.push_back(windows->AskRound(round));
    }
    if (windows && win.rounds.back().size() != columns.size() * kTimedFunctionCount * win.sides) {
      std::fprintf(stderr, "the Windows build answered a round with %zu times\n", win.rounds.back().size());
      return 1;
    }
  }

  std::printf(
      "Columns of %zu distinct texts \"YYYY/MM/DD hh:mm:ss.cc\" (sorted: consecutive days from "
      "1950/01/01; random dates of 1950-2049 and of 1000-2499), and the 16 valid texts; %d runs of %d "
      "rounds, dealt to the runs in turn, after %d rounds left out; %s\n",
      kColumnTexts, kRuns, kRoundsPerRun, kWarmUpRounds,
      windows ? "the two builds' processes alternating round by round on the same core" : "Linux only");
  PrintBuildTable(linuxBuild, columns);
  if (windows) {
    PrintBuildTable(win, columns);
  }

  TargetRuns scanned = MakeTarget("Linux: swscanf's time over ours", kSwscanfFactor, false, columns.size());
  TargetRuns linuxFloor = MakeTarget(std::string("Linux: ours over the floor") + kAnchorOverTheFloor,
                                     kFloorFactor, true, columns.size());
  TargetRuns windowsFloor = MakeTarget(std::string("Windows: ours over the floor") + kAnchorOverTheFloor,
                                       kFloorFactor, true, columns.size());
  TargetRuns builds =
      MakeTarget("The Windows DLL's time over the Linux library's", kBuildFactor, true, columns.size());
  for (int run = 0; run < kRuns; ++run) {
    const auto first = static_cast<std::size_t>(run);
    constexpr auto kRunCount = static_cast<std::size_t>(kRuns);
    for (std::size_t f = 0; f < kTimedFunctionCount; ++f) {
      for (std::size_t c = 0; c < columns.size(); ++c) {
        const std::size_t ours = CellIndex(c, f, kOursSide, linuxBuild.sides);
        const std::size_t floor = CellIndex(c, f, kFloorSide, linuxBuild.sides);
        const std::size_t scan = CellIndex(c, f, kSwscanfSide, linuxBuild.sides);
        const std::vector<Round>& rounds = linuxBuild.rounds;
        scanned.ratios[f][c].push_back(RatioMedian(rounds, scan, rounds, ours, first, kRunCount));
        linuxFloor.ratios[f][c].push_back(RatioMedian(rounds, ours, rounds, floor, first, kRunCount));
        if (windows) {
          const std::size_t windowsOurs = CellIndex(c, f, kOursSide, win.sides);
          const std::size_t windowsFloorCell = CellIndex(c, f, kFloorSide, win.sides);
          windowsFloor.ratios[f][c].push_back(
              RatioMedian(win.rounds, windowsOurs, win.rounds, windowsFloorCell, first, kRunCount));
          builds.ratios[f][c].push_back(RatioMedian(win.rounds, windowsOurs, rounds, ours, first, kRunCount));
        }
      }
    }
  }
  std::printf("\ntargets on every column; each run's ratio is the median of its rounds' ratios; spread: the "
              "largest run's ratio over the smallest, less 1; met: in every run\n");
  bool met = PrintTarget(scanned, columns);
  met = PrintTarget(linuxFloor, columns) && met;
  if (windows) {
    met = PrintTarget(windowsFloor, columns) && met;
    met = PrintTarget(builds, columns) && met;
  }
  std::printf("\n%s %.0f%%\n",
              met ? "every column target met, each within a spread of"
                  : "a column target missed, or its spread above",
              100.0 * kSpreadLimit);
  return 0;
}
#endif

std::string Option(int argc, char** argv, const std::string& name) {
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]).rfind(name, 0) == 0) {
      return std::string(argv[i]).substr(name.size());
    }
  }
  return std::string();
}

} // namespace

int main(int argc, char** argv) {
  Bench bench;
  if (!Load(bench)) {
    return 1;
  }
  const std::string against = Option(argc, argv, "--against=");
  if (!against.empty()) {
    return CompareBuilds(bench, against);
  }
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--serve") {
      return Serve(bench);
    }
  }
#ifdef _WIN32
  std::fprintf(stderr, "usage: dtstring_columns --serve | --against=OTHER.dll\n");
  return 2;
#else
  return Drive(bench, Option(argc, argv, "--wine="), Option(argc, argv, "--windows="));
#endif
}
