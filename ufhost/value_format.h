// How the host shows what the library gives it: values by their type, the
// status of a call, and the catalog as a formula editor lists it. All text
// is UTF-8.
#pragma once

#include <string>
#include <vector>

#include "evaluator.h"
#include "host_records.h"

// Date "2004-02-29 (day 2453064)", Time "13:45:07 (49507 s)", DateTime both,
// Number without exponent or trailing zeros, String quoted with the
// formula's escapes; an invalid date or time as "invalid date (-1)".
std::string FormatValue(const Value& value);

// The value, or the status name when the call did not answer UFStatusOk.
std::string FormatOutcome(const Outcome& outcome);

// One block per entry: index and prototype, then template and description
// (without its leading tab), one line each.
std::string FormatCatalog(const std::vector<CatalogEntry>& catalog);
