// The block readers of datetime/text_blocks.h timed alone, each beside its
// plain form, on the texts the functions meet.
#pragma once

#include <vector>

#include "collecting_reporter.h"

// `validTexts`: texts of the whole layout; they must outlive the run.
void RegisterBlockRows(const std::vector<const char16_t*>& validTexts);
void PrintBlockTable(const CollectingReporter& results);
