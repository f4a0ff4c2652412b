// Columns of date-time texts shaped like a report's: thousands of distinct
// texts of the full layout "YYYY/MM/DD hh:mm:ss.cc", in the orders a report
// feeds them, so that a branch predictor cannot learn them as it learns a
// handful of repeated texts. The same on every platform: the dates come
// from a fixed-seed generator whose output the C++ standard fixes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "page_aligned.h"

struct TextColumn {
  std::string name;
  std::vector<char16_t, PageAligned<char16_t>> units; // the texts one after the other, each terminated
  std::vector<const char16_t*> texts;                 // the start of each text in `units`
};

// Texts in each column made from dates.
constexpr std::size_t kColumnTexts = 65536;

// Valid dates and times in the full layout, with and without hundredths:
// the 16-text set the benchmark has always timed.
extern const std::vector<const char16_t*> kValidTexts;

// A sorted column (consecutive days from 1 January 1950), random dates of
// 1950-2049 and random dates of 1000-2499, each with a random time of day
// and hundredths, then the 16 valid texts.
std::vector<TextColumn> MakeTextColumns();
