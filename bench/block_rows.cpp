/*
 * Times each block reader beside its plain form and prints the pairs as a table. RegisterBlockRows
 * fills one static set of texts, points Texts at it and registers the benchmarks, whose bodies run
 * later and read the texts through that pointer. Each body reports its calls per iteration through
 * SetCalls, and PrintBlockTable looks the results up by name, so the order is register, run,
 * print. The names in kRows and in the registrations must match exactly.
 */
#include "block_rows.h"

#include <cstdio>
#include <string>

#include "datetime/layout_readers.h"
#include "datetime/text_blocks.h"

namespace {

using dts::kTimePartStart;
constexpr std::size_t kTimeTextUnits = 510;
constexpr std::size_t kSpaces = 1000;

struct BlockTexts {
  std::vector<const char16_t*> valid;
  // A 521-unit text: 510 units from its time part on.
  std::u16string cut = std::u16string(u"2004/02/29 13:45:07.25") + std::u16string(499, u'7');
  // The digit after the 1000 spaces ends the run of white space, not the terminator.
  std::u16string spaced = std::u16string(kSpaces, u' ') + u"2004/02/29 13:45:07";
  std::u16string output = std::u16string(kTimeTextUnits + 1, u'\0');
};

BlockTexts* Texts = nullptr;

// One iteration passes over all the texts, so the time per call is the iteration's over their
// number: 160 ns over 16 texts is 10 ns.
template <typename Read> void OnValidTexts(benchmark::State& state, Read read) {
  for (auto _ : state) {
    for (const char16_t* text : Texts->valid) {
      benchmark::DoNotOptimize(read(text));
      benchmark::ClobberMemory();
    }
  }
  SetCalls(state, Texts->valid.size());
}

template <typename Read> void OnOneText(benchmark::State& state, Read read) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(read());
    // Makes the compiler assume that memory may have changed, so that the same call on the same
    // text is repeated in every iteration rather than computed once.
    benchmark::ClobberMemory();
  }
  SetCalls(state, 1);
}

template <typename Fields, bool (*Layout)(const char16_t*, Fields&)> bool ReadLayout(const char16_t* text) {
  Fields fields;
  const bool taken = Layout(text, fields);
  // The caller sees only the bool, so without this an inlined reader's writes to the fields could
  // be dropped as unused.
  benchmark::DoNotOptimize(fields);
  return taken;
}

struct BlockRow {
  const char* label;
  const char* fast; // benchmark names of the two forms
  const char* plain;
};

// A name without a result reads as 0 from the reporter and prints as "-", so a misspelt one raises
// no error.
const BlockRow kRows[] = {
    {"UnitsBeforeTerminator, 19 units of a valid text", "block/terminator19", "block/terminator19/plain"},
    {"UnitsBeforeTerminator, 510 units", "block/terminator510", "block/terminator510/plain"},
    {"SkipScanSpace, 1000 spaces", "block/space1000", "block/space1000/plain"},
    {"CopyTextPrefix, 510 units", "block/copy510", "block/copy510/plain"},
    {"ReadWholeLayout, valid texts", "block/layout", "block/layout/plain"},
    {"ReadDateLayout, valid texts", "block/date", "block/date/plain"},
};

} // namespace

void RegisterBlockRows(const std::vector<const char16_t*>& validTexts) {
  // Static because the benchmarks run after this function has returned.
  static BlockTexts texts;
  texts.valid = validTexts;
  Texts = &texts;
  using benchmark::RegisterBenchmark;
  using benchmark::State;
  RegisterBenchmark("block/terminator19", [](State& s) {
    OnValidTexts(s, [](const char16_t* t) { return dts::UnitsBeforeTerminator(t, dts::kLayoutUnits); });
  });
  RegisterBenchmark("block/terminator19/plain", [](State& s) {
    OnValidTexts(s,
                 [](const char16_t* t) { return dts::plain::UnitsBeforeTerminator(t, dts::kLayoutUnits); });
  });
  RegisterBenchmark("block/terminator510", [](State& s) {
    // `cut` has 22 + 499 = 521 units and its time part starts at unit 11, so 510 are left and the
    // bound is reached just where the terminator stands.
    OnOneText(s,
              [] { return dts::UnitsBeforeTerminator(Texts->cut.c_str() + kTimePartStart, kTimeTextUnits); });
  });
  RegisterBenchmark("block/terminator510/plain", [](State& s) {
    OnOneText(s, [] {
      return dts::plain::UnitsBeforeTerminator(Texts->cut.c_str() + kTimePartStart, kTimeTextUnits);
    });
  });
  RegisterBenchmark("block/space1000",
                    [](State& s) { OnOneText(s, [] { return dts::SkipScanSpace(Texts->spaced.c_str()); }); });
  RegisterBenchmark("block/space1000/plain", [](State& s) {
    OnOneText(s, [] { return dts::plain::SkipScanSpace(Texts->spaced.c_str()); });
  });
  RegisterBenchmark("block/copy510", [](State& s) {
    OnOneText(s, [] {
      return dts::CopyTextPrefix(Texts->output.data(), Texts->cut.c_str() + kTimePartStart, kTimeTextUnits);
    });
  });
  RegisterBenchmark("block/copy510/plain", [](State& s) {
    OnOneText(s, [] {
      return dts::plain::CopyTextPrefix(Texts->output.data(), Texts->cut.c_str() + kTimePartStart,
                                        kTimeTextUnits);
    });
  });
  using dts::DateFieldValues;
  using dts::FixedFieldValues;
  RegisterBenchmark("block/layout",
                    [](State& s) { OnValidTexts(s, ReadLayout<FixedFieldValues, dts::ReadWholeLayout>); });
  RegisterBenchmark("block/layout/plain",
                    [](State& s) { OnValidTexts(s, ReadLayout<FixedFieldValues, dts::plain::ReadWholeLayout>); });
  RegisterBenchmark("block/date",
                    [](State& s) { OnValidTexts(s, ReadLayout<DateFieldValues, dts::ReadDateLayout>); });
  RegisterBenchmark("block/date/plain", [](State& s) {
    OnValidTexts(s, ReadLayout<DateFieldValues, dts::plain::ReadDateLayout>);
  });
}

void PrintBlockTable(const CollectingReporter& results) {
  std::printf("\nblock readers alone, ns per call\n");
  std::printf("%-46s %8s %8s %7s\n", "reader", "fast", "plain", "plain/");
  for (const BlockRow& row : kRows) {
    const double fast = results.Get(row.fast);
    const double plain = results.Get(row.plain);
    // A plain form of 30 ns beside a fast one of 10 ns gives "3.0x".
    std::printf("%-46s %8s %8s %7s\n", row.label, Cell(fast, "%.2f").c_str(), Cell(plain, "%.2f").c_str(),
                RatioCell(plain, fast).c_str());
  }
  std::printf("plain/: the plain form's time over the fast one's.\n");
}
