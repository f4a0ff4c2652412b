// Compares two builds of the library result byte by result byte: loads
// both by path (each dlopen'ed with RTLD_LOCAL), calls every function
// through each one's UF12CallFunction on the same records and compares the
// status, every byte of the records (the result area among them) and, for
// DTSToTimeStringW, all 511 units of the output buffer. The texts:
//   - every "YYYY/MM/DD?hh:mm:ss" with month and day 00 to 99 for the years
//     0000 to 9999 (10^8 texts), the time part varying with the date;
//   - every "hh:mm:ss" with each field 00 to 99 after ten date parts
//     (10^7 texts);
//   - 2 x 10^7 random texts near the layout: digits, separators, white
//     space, signs, other scripts' digits, short and cut texts.
// The DateTime functions get the DateTime the first build reads from each
// text, and random values beside the random texts. Each text is placed in
// turn where a host may place it (kPlacements): aligned, at an odd byte,
// or starting just before the end of a page, so that the readers' loads
// stay in the page or would leave it; and each job also passes a null
// text pointer.
//
//   dtstring_compare_builds BASELINE_LIBRARY CANDIDATE_LIBRARY [--threads N] [--quick]
//
// --quick compares about 3 x 10^6 texts instead. The program prints the
// number of texts and calls compared, the number of differences and the
// first differing inputs, and exits with 0 when there are none, 1 when
// there are, 2 when a library can't be loaded. A baseline from the main
// branch, built beside the working tree:
//
//   mkdir -p /tmp/dts-baseline
//   git archive main | tar -x -C /tmp/dts-baseline
//   cmake -S /tmp/dts-baseline -B /tmp/dts-baseline/build -G Ninja -DCMAKE_BUILD_TYPE=Release
//         -DDTSTRING_BUILD_TESTS=OFF
//   cmake --build /tmp/dts-baseline/build --target dtstring
//   build/bench/bin/dtstring_compare_builds /tmp/dts-baseline/build/bin/libdtstring.so
//         build/bench/bin/libdtstring.so
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "host_records.h"
#include "tests/support/catalog_functions.h"

namespace {

using namespace catalog;

// Room for the longest text made, with its terminator.
constexpr std::size_t kTextCapacity = 2048;
constexpr char16_t kUnwritten = 0x7E7E;
constexpr std::size_t kTextsPerJob = 10000;
constexpr std::size_t kDifferencesShown = 10;
constexpr std::size_t kResultArea = host_layout::kInvocationResultArea;
constexpr std::size_t kResultAreaBytes = host_layout::kResultAreaLength;

// Where the texts are placed for both builds, one after the other: the
// byte offset of a text's first unit from the start of a page. 0 and 1:
// aligned and at an odd byte; then 38 to 18 bytes before the page's end,
// where the whole layout's loads (38 bytes) and the date part's (20)
// stay in the page or would leave it, at even and odd bytes; 2 bytes
// before it, the text running on into the next page.
constexpr std::size_t kPageBytes = 4096;
constexpr std::size_t kPlacements[] = {0,
                                       1,
                                       kPageBytes - 38,
                                       kPageBytes - 37,
                                       kPageBytes - 36,
                                       kPageBytes - 21,
                                       kPageBytes - 20,
                                       kPageBytes - 19,
                                       kPageBytes - 18,
                                       kPageBytes - 2};

// --- The texts -------------------------------------------------------------

// The same sequence on every platform: the engine is fully specified and
// the bound is taken by remainder, not by a library distribution.
struct Random {
  std::mt19937_64 engine;
  std::size_t Below(std::size_t bound) { return static_cast<std::size_t>(engine() % bound); }
};

void PutDigits(char16_t* out, uint32_t value, std::size_t width) {
  for (std::size_t i = width; i > 0; --i) {
    out[i - 1] = static_cast<char16_t>(u'0' + value % 10);
    value /= 10;
  }
}

// "YYYY/MM/DD?hh:mm:ss", and ".cc" when `hundredths` is 0 to 99; returns
// the length.
std::size_t PutLayout(char16_t* out, uint32_t year, uint32_t month, uint32_t day, char16_t middle,
                      uint32_t hours, uint32_t minutes, uint32_t seconds, int hundredths) {
  PutDigits(out, year, 4);
  out[4] = u'/';
  PutDigits(out + 5, month, 2);
  out[7] = u'/';
  PutDigits(out + 8, day, 2);
  out[10] = middle;
  PutDigits(out + 11, hours, 2);
  out[13] = u':';
  PutDigits(out + 14, minutes, 2);
  out[16] = u':';
  PutDigits(out + 17, seconds, 2);
  std::size_t length = 19;
  if (hundredths >= 0) {
    out[length++] = u'.';
    PutDigits(out + length, static_cast<uint32_t>(hundredths), 2);
    length += 2;
  }
  out[length] = 0;
  return length;
}

// Job `index` of the date family: every month and day 00 to 99 of one year.
void DateText(std::size_t year, std::size_t item, char16_t* out) {
  const auto y = static_cast<uint32_t>(year);
  const auto month = static_cast<uint32_t>(item / 100);
  const auto day = static_cast<uint32_t>(item % 100);
  PutLayout(out, y, month, day, day % 2 == 0 ? u' ' : u'T', (y + month) % 25, (day * 7 + y) % 61,
            (month * 3 + day) % 61, (month + day) % 3 == 0 ? static_cast<int>((day * 13) % 100) : -1);
}

// The date parts before every time, valid and not.
const char16_t* const kDateParts[] = {u"2004/02/29 ", u"1999/12/31T", u"1582/10/10 ", u"0000/00/00 ",
                                      u"9999/99/99 ", u"2004/2/9   ", u"-004/02/29 ", u" 2004/02/29",
                                      u"2000-01-01 ", u"2100/02/29 "};

// Job `index` of the time family: one date part and hour, every minute
// and second 00 to 99; every other date part with hundredths.
void TimeText(std::size_t job, std::size_t item, char16_t* out) {
  const std::size_t datePart = job / 100;
  const auto hours = static_cast<uint32_t>(job % 100);
  const auto minutes = static_cast<uint32_t>(item / 100);
  const auto seconds = static_cast<uint32_t>(item % 100);
  std::u16string_view date(kDateParts[datePart]);
  std::copy(date.begin(), date.end(), out);
  char16_t* time = out + date.size();
  PutDigits(time, hours, 2);
  time[2] = u':';
  PutDigits(time + 3, minutes, 2);
  time[5] = u':';
  PutDigits(time + 6, seconds, 2);
  std::size_t length = 8;
  if (datePart % 2 == 1) {
    time[length++] = u'.';
    PutDigits(time + length, (minutes + seconds) % 100, 2);
    length += 2;
  }
  time[length] = 0;
}

// Units of texts near the layout; the digits come more often.
const char16_t kNearUnits[] = {u'0', u'1',   u'2',   u'3',   u'4',   u'5',   u'6',   u'7',   u'8',
                               u'9', u'0',   u'1',   u'2',   u'5',   u'9',   u'/',   u':',   u'.',
                               u' ', u'\t',  u'\n',  u'\v',  u'\f',  u'\r',  u'+',   u'-',   u'T',
                               u'x', 0x0660, 0xFF10, 0x0130, 0x8030, 0xFFFF, 0x00A0, 0x2000, 0x012F};

char16_t NearUnit(Random& random) { return kNearUnits[random.Below(std::size(kNearUnits))]; }

// A random text near the layout: a layout with random digits, changed in a
// few units, cut short, given white space in front or a long tail; or a
// short text of random units.
void RandomText(Random& random, char16_t* out) {
  if (random.Below(100) < 15) {
    const std::size_t length = random.Below(25);
    for (std::size_t i = 0; i < length; ++i) {
      out[i] = NearUnit(random);
    }
    out[length] = 0;
    return;
  }
  std::size_t start = 0;
  if (random.Below(100) < 10) {
    start = 1 + random.Below(random.Below(100) < 10 ? 1000 : 40);
    for (std::size_t i = 0; i < start; ++i) {
      out[i] = random.Below(2) == 0 ? u' ' : u"\t\n\v\f\r"[random.Below(5)];
    }
  }
  char16_t* text = out + start;
  std::size_t length =
      PutLayout(text, static_cast<uint32_t>(random.Below(10000)), static_cast<uint32_t>(random.Below(100)),
                static_cast<uint32_t>(random.Below(100)), random.Below(2) == 0 ? u' ' : NearUnit(random),
                static_cast<uint32_t>(random.Below(100)), static_cast<uint32_t>(random.Below(100)),
                static_cast<uint32_t>(random.Below(100)),
                random.Below(2) == 0 ? static_cast<int>(random.Below(100)) : -1);
  if (random.Below(100) < 50) {
    for (std::size_t changes = 1 + random.Below(3); changes > 0; --changes) {
      text[random.Below(length)] = NearUnit(random);
    }
  }
  if (random.Below(100) < 3) {
    const std::size_t longer = 500 + random.Below(40);
    for (; length < longer; ++length) {
      text[length] = NearUnit(random);
    }
  }
  if (random.Below(100) < 25) {
    length = random.Below(length + 1);
  }
  text[length] = 0;
}

// --- The comparison --------------------------------------------------------

using CallFunction = int32_t (*)(uint32_t index, void* invocation);

struct DateTimeValue {
  int32_t dayNumber;
  int32_t secondsOfDay;
};

struct Outcome {
  int32_t status;
  CallRecords records;
  OutputBuffer output; // kept for DTSToTimeStringW only
};

// Where one thread makes its calls: both builds get the same records and
// the same output buffer, at the same addresses.
struct Workspace {
  CallRecords records;
  OutputBuffer output;
  std::vector<char16_t> text = std::vector<char16_t>(kTextCapacity);
  // Two pages for the placed text, after room to align them to a page.
  std::vector<unsigned char> pages = std::vector<unsigned char>(3 * kPageBytes + kTextCapacity * 2);
  // The text as both builds get it: a copy of `text` at a placement, or
  // null.
  const char16_t* placed = nullptr;
  std::size_t placement = 0;
  Outcome expected;
  Outcome result;
  uint64_t calls = 0;
};

// The records bound afresh, the output buffer made unwritten, one call,
// and what it left in `outcome`.
template <typename Bind>
void Call(CallFunction call, uint32_t index, Bind bind, Workspace& space, Outcome& outcome) {
  bind(space.records, space.output.data());
  if (WritesText(index)) {
    space.output.fill(kUnwritten);
  }
  outcome.status = call(index, space.records.invocation);
  outcome.records = space.records;
  if (WritesText(index)) {
    outcome.output = space.output;
  }
}

bool Same(uint32_t index, const Outcome& a, const Outcome& b) {
  return a.status == b.status && std::memcmp(&a.records, &b.records, sizeof a.records) == 0 &&
         (!WritesText(index) || a.output == b.output);
}

// The units from `text` on up to the terminator or `limit`, ASCII as it
// stands and anything else as \uXXXX; a longer text ends in "...".
std::string Printable(const char16_t* text, std::size_t limit = 40) {
  std::string printed;
  for (std::size_t i = 0; text[i] != 0; ++i) {
    if (i == limit) {
      return printed + "...";
    }
    if (text[i] >= 0x20 && text[i] < 0x7F && text[i] != u'\\' && text[i] != u'"') {
      printed += static_cast<char>(text[i]);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(text[i]));
      printed += escape;
    }
  }
  return printed;
}

std::string Hex(const unsigned char* bytes, std::size_t length) {
  std::string hex;
  for (std::size_t i = 0; i < length; ++i) {
    char pair[4];
    std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
    hex += pair;
  }
  return hex;
}

class Comparison {
public:
  Comparison(CallFunction baseline, CallFunction candidate) : baseline_(baseline), candidate_(candidate) {}

  // Compares the functions that take a text on the workspace's text, then
  // those that take a DateTime on the DateTime the baseline read from it.
  void CompareText(Workspace& space) {
    const char16_t* text = space.placed;
    const auto bind = [text](CallRecords& records, char16_t* output) { BindText(records, text, output); };
    DateTimeValue read{};
    for (uint32_t index = 0; index < kFunctionCount; ++index) {
      if (!TakesText(index)) {
        continue;
      }
      const Outcome& expected = Compare(index, bind, space);
      if (index == kDTSToDateTimeW) {
        read = {ResultInt32(expected.records), ResultInt32(expected.records, 4)};
      }
    }
    CompareDateTime(read, space);
  }

  void CompareDateTime(DateTimeValue value, Workspace& space) {
    const auto bind = [value](CallRecords& records, char16_t*) {
      BindDateTime(records, value.dayNumber, value.secondsOfDay);
    };
    for (uint32_t index = 0; index < kFunctionCount; ++index) {
      if (!TakesText(index)) {
        Compare(index, bind, space);
      }
    }
  }

  uint64_t Differences() const { return differences_.load(); }
  const std::vector<std::string>& Shown() const { return shown_; }

private:
  // The baseline's outcome, after the candidate's has been compared with it.
  template <typename Bind> const Outcome& Compare(uint32_t index, Bind bind, Workspace& space) {
    Call(baseline_, index, bind, space, space.expected);
    Call(candidate_, index, bind, space, space.result);
    ++space.calls;
    if (!Same(index, space.expected, space.result)) {
      Report(index, space.expected, space.result, space);
    }
    return space.expected;
  }

  void Report(uint32_t index, const Outcome& a, const Outcome& b, const Workspace& space) {
    const char16_t* text = space.text.data();
    differences_.fetch_add(1);
    const std::lock_guard<std::mutex> lock(mutex_);
    if (shown_.size() >= kDifferencesShown) {
      return;
    }
    const auto* recordsA = reinterpret_cast<const unsigned char*>(&a.records);
    const auto* recordsB = reinterpret_cast<const unsigned char*>(&b.records);
    const std::string where =
        space.placed == nullptr ? "a null text" : "at page offset " + std::to_string(space.placement);
    std::string line = std::string(kFunctionNames[index]) + " on \"" + Printable(text) + "\" (" +
                       std::to_string(std::char_traits<char16_t>::length(text)) + " units, " + where +
                       "): status " + std::to_string(a.status) + " / " + std::to_string(b.status) +
                       ", result area " + Hex(a.records.invocation + kResultArea, kResultAreaBytes) + " / " +
                       Hex(b.records.invocation + kResultArea, kResultAreaBytes);
    if (std::memcmp(recordsA, recordsB, sizeof a.records) != 0) {
      line += ", records differ from byte " +
              std::to_string(std::mismatch(recordsA, recordsA + sizeof a.records, recordsB).first - recordsA);
    }
    if (WritesText(index) && a.output != b.output) {
      const std::size_t unit = static_cast<std::size_t>(
          std::mismatch(a.output.begin(), a.output.end(), b.output.begin()).first - a.output.begin());
      line += ", output from unit " + std::to_string(unit) + " \"" + Printable(a.output.data() + unit, 10) +
              "\" / \"" + Printable(b.output.data() + unit, 10) + "\"";
    }
    shown_.push_back(line);
  }

  CallFunction baseline_;
  CallFunction candidate_;
  std::atomic<uint64_t> differences_{0};
  std::mutex mutex_;
  std::vector<std::string> shown_;
};

// --- The jobs --------------------------------------------------------------

enum class Family { Dates, Times, Random };

struct Job {
  Family family;
  std::size_t index;
};

std::vector<Job> Jobs(bool quick) {
  std::vector<Job> jobs;
  const std::size_t firstYear = quick ? 2000 : 0;
  const std::size_t lastYear = quick ? 2099 : 9999;
  for (std::size_t year = firstYear; year <= lastYear; ++year) {
    jobs.push_back({Family::Dates, year});
  }
  const std::size_t timeJobs = quick ? 100 : std::size(kDateParts) * 100;
  for (std::size_t job = 0; job < timeJobs; ++job) {
    jobs.push_back({Family::Times, job});
  }
  const std::size_t randomJobs = quick ? 100 : 2000;
  for (std::size_t job = 0; job < randomJobs; ++job) {
    jobs.push_back({Family::Random, job});
  }
  return jobs;
}

// The text of `space` copied to placement `placement`, and `placed` set
// to it; its units are copied as bytes, as a host's may lie at any byte.
void Place(Workspace& space, std::size_t placement) {
  const auto address = reinterpret_cast<std::uintptr_t>(space.pages.data());
  unsigned char* page = space.pages.data() + (kPageBytes - address % kPageBytes) % kPageBytes;
  const std::size_t bytes = (std::char_traits<char16_t>::length(space.text.data()) + 1) * sizeof(char16_t);
  std::memcpy(page + kPlacements[placement], space.text.data(), bytes);
  space.placed = reinterpret_cast<const char16_t*>(page + kPlacements[placement]);
  space.placement = kPlacements[placement];
}

void RunJob(const Job& job, Comparison& comparison, Workspace& space) {
  Random random{std::mt19937_64(0x5EED0000u + job.index)};
  char16_t* text = space.text.data();
  text[0] = 0;
  space.placed = nullptr;
  comparison.CompareText(space);
  for (std::size_t item = 0; item < kTextsPerJob; ++item) {
    switch (job.family) {
    case Family::Dates:
      DateText(job.index, item, text);
      break;
    case Family::Times:
      TimeText(job.index, item, text);
      break;
    case Family::Random:
      RandomText(random, text);
      break;
    }
    Place(space, (job.index + item) % std::size(kPlacements));
    comparison.CompareText(space);
    if (job.family == Family::Random) {
      comparison.CompareDateTime(
          {static_cast<int32_t>(random.engine()), static_cast<int32_t>(random.engine())}, space);
    }
  }
}

struct Options {
  std::string baseline;
  std::string candidate;
  unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  bool quick = false;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--quick") {
      options.quick = true;
    } else if (argument == "--threads" && i + 1 < argc) {
      options.threads = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
    } else {
      paths.push_back(argument);
    }
  }
  if (paths.size() != 2) {
    return false;
  }
  options.baseline = paths[0];
  options.candidate = paths[1];
  return true;
}

// The three entry points the comparison calls, from a library loaded by
// path with RTLD_LOCAL, so that each build keeps its own symbols.
struct LoadedLibrary {
  void* module = nullptr;
  CallFunction callFunction = nullptr;
  int32_t (*initialize)() = nullptr;
  int32_t (*terminate)() = nullptr;
};

template <typename Entry> bool Resolve(void* module, const char* name, Entry& entry) {
  entry = reinterpret_cast<Entry>(dlsym(module, name));
  return entry != nullptr;
}

bool Load(const std::string& path, LoadedLibrary& library) {
  // A bare file name would send dlopen down the search path.
  const std::string resolved = path.find('/') == std::string::npos ? "./" + path : path;
  library.module = dlopen(resolved.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library.module == nullptr) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), dlerror());
    return false;
  }
  if (!Resolve(library.module, "UF12CallFunction", library.callFunction) ||
      !Resolve(library.module, "UFInitialize", library.initialize) ||
      !Resolve(library.module, "UFTerminate", library.terminate)) {
    std::fprintf(stderr, "%s: an entry point is missing\n", path.c_str());
    return false;
  }
  library.initialize();
  return true;
}

} // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: %s BASELINE_LIBRARY CANDIDATE_LIBRARY [--threads N] [--quick]\n", argv[0]);
    return 2;
  }
  LoadedLibrary baseline;
  LoadedLibrary candidate;
  if (!Load(options.baseline, baseline) || !Load(options.candidate, candidate)) {
    return 2;
  }
  // A second path to the same file gives the module loaded already.
  if (baseline.callFunction == candidate.callFunction) {
    std::fprintf(stderr, "both paths load the same library\n");
    return 2;
  }

  Comparison comparison(baseline.callFunction, candidate.callFunction);
  const std::vector<Job> jobs = Jobs(options.quick);
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  std::vector<std::unique_ptr<Workspace>> spaces;
  for (unsigned worker = 0; worker < options.threads; ++worker) {
    spaces.push_back(std::make_unique<Workspace>());
    workers.emplace_back([&jobs, &next, &comparison, space = spaces.back().get()] {
      for (std::size_t job = next++; job < jobs.size(); job = next++) {
        RunJob(jobs[job], comparison, *space);
      }
    });
  }
  for (std::thread& worker : workers) {
    worker.join();
  }
  const uint64_t calls = std::accumulate(spaces.begin(), spaces.end(), uint64_t{0},
                                         [](uint64_t sum, const auto& space) { return sum + space->calls; });

  std::printf("compared %zu texts, %llu calls of the functions: %llu differences\n",
              jobs.size() * kTextsPerJob, static_cast<unsigned long long>(calls),
              static_cast<unsigned long long>(comparison.Differences()));
  for (const std::string& line : comparison.Shown()) {
    std::printf("  %s\n", line.c_str());
  }
  baseline.terminate();
  candidate.terminate();
  dlclose(candidate.module);
  dlclose(baseline.module);
  return comparison.Differences() == 0 ? 0 : 1;
}
