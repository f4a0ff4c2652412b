// The library's scanner against the platform's own: a million generated
// texts near each layout, scanned by ScanFields and by the C runtime's
// swscanf with the same format, must agree in the count and in every value
// the count says was read; FieldToInt must agree with the runtime's
// string-to-integer conversion on the same fields, the fixed fields' fast
// path with FieldToInt, and the date scan's fast path with the scan. The
// generator is seeded, so a failure reproduces.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "datetime/calendar.h"
#include "datetime/date_time_text.h"
#include "datetime/fixed_fields.h"
#include "datetime/layout_readers.h"
#include "datetime/text_blocks.h"
#include "datetime/text_scan.h"
#include "platform_scan.h"
#include "printable_text.h"

namespace {

using namespace dts;

using harness::Printable;

constexpr std::size_t kTextsPerLayout = 1000000;
constexpr std::size_t kReportedDifferences = 10;

// SplitMix64: small, fast and the same on every platform.
class Generator {
public:
  explicit Generator(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  std::size_t Below(std::size_t bound) { return static_cast<std::size_t>(Next() % bound); }
  template <std::size_t N> char16_t Pick(const char16_t (&units)[N]) { return units[Below(N - 1)]; }

private:
  uint64_t state_;
};

// Units a text near the layout is made of; the last group holds white
// space, digits and letters of other scripts, which are neither here.
constexpr char16_t kDigits[] = u"0123456789";
constexpr char16_t kSigns[] = u"+-";
constexpr char16_t kSeparators[] = u"/:.";
constexpr char16_t kWhiteSpace[] = u" \t\n\v\f\r";
constexpr char16_t kOther[] = u"aTx#,0\u00A0\u2003\u3000\uFF11\u0660\u00B2\u0085\u2028";

char16_t AnyUnit(Generator& generator) {
  switch (generator.Below(8)) {
  case 0:
    return generator.Pick(kSigns);
  case 1:
    return generator.Pick(kSeparators);
  case 2:
    return generator.Pick(kWhiteSpace);
  case 3:
    return generator.Pick(kOther);
  default:
    return generator.Pick(kDigits);
  }
}

// Up to four edits of a text: a unit replaced, inserted or removed, the
// text cut short, or more units appended.
std::u16string Edited(Generator& generator, std::u16string text) {
  for (std::size_t edits = generator.Below(5); edits > 0; --edits) {
    const std::size_t at = generator.Below(text.size() + 1);
    switch (generator.Below(5)) {
    case 0:
      if (at < text.size()) {
        text[at] = AnyUnit(generator);
      }
      break;
    case 1:
      text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), AnyUnit(generator));
      break;
    case 2:
      if (at < text.size()) {
        text.erase(at, 1);
      }
      break;
    case 3:
      text.resize(at);
      break;
    default:
      for (std::size_t n = generator.Below(4); n > 0; --n) {
        text += AnyUnit(generator);
      }
    }
  }
  return text;
}

// A well-formed text of the layout ("2004/02/29", "13:45:07.25" with the
// widths of the format), edited.
std::u16string NearLayout(Generator& generator, const ScanLayout& layout) {
  std::u16string text;
  for (std::size_t field = 0; field < layout.fieldCount; ++field) {
    if (field > 0) {
      text += layout.separators[field - 1];
    }
    for (std::size_t i = 0; i < layout.widths[field]; ++i) {
      text += generator.Pick(kDigits);
    }
  }
  return Edited(generator, text);
}

// "2004/02/29 13:45:07" with random digits and, now and then, another unit
// between the fields, edited.
std::u16string NearFixedLayout(Generator& generator) {
  std::u16string text = u"0000/00/00 00:00:00";
  for (char16_t& unit : text) {
    if (unit == u'0') {
      unit = generator.Pick(kDigits);
    } else if (generator.Below(4) == 0) {
      unit = AnyUnit(generator);
    }
  }
  return Edited(generator, text);
}

// Runs of white space, signs, digits, separators and other units in any
// order.
std::u16string TokenSoup(Generator& generator) {
  std::u16string text;
  for (std::size_t tokens = generator.Below(9); tokens > 0; --tokens) {
    const std::size_t run = 1 + generator.Below(generator.Below(2) == 0 ? 2 : 6);
    for (std::size_t i = 0; i < run; ++i) {
      text += AnyUnit(generator);
    }
  }
  return text;
}

// The library's character classes are ASCII only. The Windows C runtime
// (as Wine provides it) classes many other units by Unicode as white space
// (no-break and ideographic spaces, line separator, ...) or as digits
// (full-width, Arabic-Indic, superscript two, ...) and scans them so;
// glibc's C locale does not. Texts holding such a unit are left out of the
// comparison, and counted.
bool PlatformClassesBeyondAscii(const std::u16string& text) {
  for (const char16_t unit : text) {
    if (unit >= 0x80 && platform_scan::ClassifiesAsSpaceOrDigit(unit)) {
      return true;
    }
  }
  return false;
}

// The text in a heap block of exactly its units and terminator, so that a
// sanitizer build reports a read past its end.
std::unique_ptr<char16_t[]> ExactCopy(const std::u16string& text) {
  auto stored = std::make_unique<char16_t[]>(text.size() + 1);
  std::copy(text.begin(), text.end(), stored.get());
  return stored;
}

struct Tally {
  std::size_t texts = 0;
  std::size_t excluded = 0;
  std::size_t differences = 0;
  std::string report;

  void Difference(const std::string& what) {
    if (++differences <= kReportedDifferences) {
      report += what + "\n";
    }
  }
};

std::string Values(int count, const int32_t* values) {
  std::string listed;
  for (int i = 0; i < count; ++i) {
    listed += (i ? "," : "") + std::to_string(values[i]);
  }
  return std::to_string(count) + " {" + listed + "}";
}

void CompareScan(const std::u16string& text, const ScanLayout& layout, platform_scan::Format format,
                 Tally& tally) {
  if (PlatformClassesBeyondAscii(text)) {
    ++tally.excluded;
    return;
  }
  ++tally.texts;
  int32_t ours[4] = {};
  int32_t theirs[4] = {};
  const int ourCount = ScanFields(text.c_str(), layout, ours);
  int theirCount = platform_scan::Scan(format, text.c_str(), theirs);
  theirCount = theirCount < 0 ? 0 : theirCount; // end of input counts as nothing read
  bool same = ourCount == theirCount;
  for (int i = 0; same && i < ourCount; ++i) {
    same = ours[i] == theirs[i];
  }
  if (!same) {
    tally.Difference("\"" + Printable(text) + "\": ours " + Values(ourCount, ours) + ", platform " +
                     Values(theirCount, theirs));
  }
}

// The field as the reader's scratch area holds it: at most `length` units
// from `start`, stopping at the end of the text.
void CompareField(const std::u16string& text, std::size_t start, std::size_t length, Tally& tally) {
  const std::u16string scratch = start < text.size() ? text.substr(start, length) : std::u16string();
  if (PlatformClassesBeyondAscii(scratch)) {
    ++tally.excluded;
    return;
  }
  ++tally.texts;
  const int32_t ours = FieldToInt(text.c_str(), static_cast<int32_t>(start), static_cast<int32_t>(length));
  const int32_t theirs = platform_scan::ToInt(scratch.c_str());
  if (ours != theirs) {
    tally.Difference("field \"" + Printable(scratch) + "\": ours " + std::to_string(ours) + ", platform " +
                     std::to_string(theirs));
  }
}

struct ProbedField {
  std::size_t start;
  std::size_t length;
};
// The fixed positions of the date-time layout and a few others.
constexpr ProbedField kProbedFields[] = {{0, 4}, {5, 2}, {8, 2}, {0, 2}, {1, 3}, {2, 6}};

void RunLayout(const ScanLayout& layout, platform_scan::Format format, uint64_t seed, Tally& scans,
               Tally& fields) {
  Generator generator(seed);
  for (std::size_t n = 0; n < kTextsPerLayout; ++n) {
    const std::u16string text =
        generator.Below(4) == 0 ? TokenSoup(generator) : NearLayout(generator, layout);
    CompareScan(text, layout, format, scans);
    for (const ProbedField& place : kProbedFields) {
      CompareField(text, place.start, place.length, fields);
    }
  }
}

TEST(ScanDifferentialTest, ScannerAndFieldReaderAgreeWithThePlatform) {
  const auto started = std::chrono::steady_clock::now();
  Tally scans;
  Tally fields;
  RunLayout(kDateScanLayout, platform_scan::Format::Date, 20040229, scans, fields);
  RunLayout(kTimeScanLayout, platform_scan::Format::Time, 134507, scans, fields);
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  std::printf("%s: %zu texts compared (%zu left out), %zu fields compared (%zu left out), in %lld ms\n",
              platform_scan::RuntimeName(), scans.texts, scans.excluded, fields.texts, fields.excluded,
              static_cast<long long>(elapsed.count()));
  EXPECT_GE(scans.texts, 1000000u);
  EXPECT_EQ(scans.differences, 0u) << scans.report;
  EXPECT_EQ(fields.differences, 0u) << fields.report;
}

// The fixed fields' two readers: the whole-layout fast path, for every
// text it takes, and ReadFixedFields for every text, of all six fields or
// of the clock fields alone, must give each field as FieldToInt gives it. Each text lies in a block of
// exactly its length, so that a sanitizer build reports a read past its terminator.
TEST(FixedFieldsTest, DigitLayoutAndFieldReaderAgreeWithFieldToInt) {
  constexpr std::size_t kTexts = 2000000;
  Generator generator(20040229134507);
  Tally tally;
  std::size_t taken = 0;
  for (std::size_t n = 0; n < kTexts; ++n) {
    const std::u16string text = generator.Below(8) == 0 ? TokenSoup(generator) : NearFixedLayout(generator);
    const auto stored = ExactCopy(text);
    FixedFieldValues expected{};
    for (std::size_t field = 0; field < kFixedFieldCount; ++field) {
      expected[field] = FieldToInt(stored.get(), static_cast<int32_t>(kFieldPlaces[field].start),
                                   static_cast<int32_t>(kFieldPlaces[field].width));
    }
    FixedFieldValues fast{};
    const bool fastTaken = ReadWholeLayout(stored.get(), fast);
    taken += fastTaken ? 1 : 0;
    ++tally.texts;
    FixedFieldValues clock = expected;
    clock[kYear] = clock[kMonth] = clock[kDay] = 0;
    if ((fastTaken && fast != expected) || ReadFixedFields(stored.get()) != expected ||
        ReadFixedFields(stored.get(), kHours) != clock) {
      tally.Difference("\"" + Printable(text) + "\"" + (fastTaken ? " (whole layout)" : ""));
    }
  }
  std::printf("%zu texts, %zu read as a whole layout\n", tally.texts, taken);
  EXPECT_EQ(tally.differences, 0u) << tally.report;
  EXPECT_GT(taken, kTexts / 4);
  EXPECT_LT(taken, kTexts - kTexts / 4);
}

// The scan's fast path: every text the date-part reader takes must scan
// to the same three values, and DTSToDateW's reading of every text must
// give the day number of its scan. Each text lies in a block of exactly
// its length, so that a sanitizer build reports a read past its end.
TEST(DateLayoutTest, ZeroPaddedDatesReadAsTheScanReadsThem) {
  constexpr std::size_t kTexts = 1000000;
  Generator generator(15821015);
  Tally tally;
  std::size_t taken = 0;
  for (std::size_t n = 0; n < kTexts; ++n) {
    const std::u16string text =
        generator.Below(8) == 0 ? TokenSoup(generator) : NearLayout(generator, kDateScanLayout);
    const auto stored = ExactCopy(text);
    int32_t scanned[3] = {1, 1, 1};
    const int count = ScanFields(stored.get(), kDateScanLayout, scanned);
    DateFieldValues date{};
    const bool fastTaken = ReadDateLayout(stored.get(), date);
    taken += fastTaken ? 1 : 0;
    ++tally.texts;
    const int32_t expected = FieldsToDayNumber(scanned[0], scanned[1], scanned[2]);
    const bool sameFields = !fastTaken || (count == 3 && date[kYear] == scanned[0] &&
                                           date[kMonth] == scanned[1] && date[kDay] == scanned[2]);
    if (!sameFields || TextToDate(stored.get()) != expected) {
      tally.Difference("\"" + Printable(text) + "\": scan " + Values(count, scanned) +
                       (fastTaken ? ", read whole" : ""));
    }
  }
  std::printf("%zu texts, %zu read as a zero-padded date\n", tally.texts, taken);
  EXPECT_EQ(tally.differences, 0u) << tally.report;
  EXPECT_GT(taken, kTexts / 8);
  EXPECT_LT(taken, kTexts - kTexts / 8);
}

} // namespace
