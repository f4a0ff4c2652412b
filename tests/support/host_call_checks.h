// GoogleTest verdicts on what the last call wrote into its host records.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "catalog_functions.h"
#include "guarded_records.h"

namespace harness {

inline ::testing::AssertionResult Verdict(const std::string& strayWrite) {
  return strayWrite.empty() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << strayWrite;
}

// Succeeds when no host byte changed but the first `resultBytes` bytes of
// the result area; the output buffer, if any, included.
inline ::testing::AssertionResult WroteOnly(const HostCall& call, std::size_t resultBytes) {
  return Verdict(call.StrayWrite(resultBytes, OutputBuffer::kUntouched));
}

// Succeeds when nothing changed but the output buffer, within its 511
// units and ending in a terminator.
inline ::testing::AssertionResult WroteOnlyText(const HostCall& call) {
  return Verdict(call.StrayWrite(0, OutputBuffer::kText));
}

inline ::testing::AssertionResult WroteNothing(const HostCall& call) { return WroteOnly(call, 0); }

// Succeeds when a call of catalog function `index` wrote its result alone.
inline ::testing::AssertionResult WroteOnlyResultOf(const HostCall& call, uint32_t index) {
  return Verdict(call.StrayWriteOf(index));
}

} // namespace harness
