// A case of function_cases.h put into host records for a call of a
// function: the function's argument node made from the case.
#pragma once

#include <cstdint>

#include "catalog_functions.h"
#include "function_cases.h"
#include "guarded_records.h"

namespace harness {

// The case's text for a function that takes one, else its DateTime.
inline void AddCaseArgument(HostCall& records, uint32_t index, const function_cases::Call& c) {
  if (catalog::TakesText(index)) {
    records.AddText(c.text);
  } else {
    records.AddDateTime(c.dayNumber, c.secondsOfDay);
  }
}

} // namespace harness
