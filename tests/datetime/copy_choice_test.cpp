// The bounded copy's choice between 32-byte halves and 16-byte blocks: on
// every combination of what a processor and a system may report, and in
// this process against the compiler's own reading of the processor.
// (text_blocks_test copies with the choice this processor allows,
// text_blocks_narrow_test with the blocks.)
#include <gtest/gtest.h>

#include <cstdint>

#include "datetime/copy_choice.h"

namespace {

constexpr uint32_t kOsxsave = 1u << 27;
constexpr uint32_t kAvx = 1u << 28;
constexpr uint32_t kAvx2 = 1u << 5;
constexpr uint32_t kX87SseAvxStates = 0x7;

struct SupportCase {
  const char* name;
  dts::VectorSupport support;
  bool halves;
};

TEST(CopyChoice, HalvesNeedAvx2AndTheSystemsSavingOfTheirRegisters) {
  const SupportCase cases[] = {
      {"AVX2, saved", {kOsxsave | kAvx, kX87SseAvxStates, kAvx2}, true},
      {"every feature bit", {UINT32_MAX, kX87SseAvxStates, UINT32_MAX}, true},
      {"AVX-512 states saved too", {kOsxsave | kAvx, 0xE7, kAvx2}, true},
      {"AVX without AVX2", {kOsxsave | kAvx, kX87SseAvxStates, ~kAvx2}, false},
      {"no leaf 7", {kOsxsave | kAvx, kX87SseAvxStates, 0}, false},
      {"AVX2 without AVX", {UINT32_MAX & ~kAvx, kX87SseAvxStates, kAvx2}, false},
      {"no OSXSAVE", {UINT32_MAX & ~kOsxsave, kX87SseAvxStates, kAvx2}, false},
      {"32-byte registers not saved", {kOsxsave | kAvx, 0x3, kAvx2}, false},
      {"16-byte registers not saved", {kOsxsave | kAvx, 0x5, kAvx2}, false},
      {"nothing saved", {kOsxsave | kAvx, 0, UINT32_MAX}, false},
      {"nothing reported", {0, 0, 0}, false},
  };
  for (const SupportCase& row : cases) {
    EXPECT_EQ(dts::AllowsHalves(row.support), row.halves) << row.name;
  }
}

// The compiler's runtime reads the processor and the system's saved states
// in its own way: AVX2 counts only where both allow it.
TEST(CopyChoice, FollowsWhatTheProcessorReports) {
  __builtin_cpu_init();
  const bool avx2 = __builtin_cpu_supports("avx2") != 0;
  EXPECT_EQ(dts::AllowsHalves(dts::ReportedVectorSupport()), avx2);
  EXPECT_EQ(dts::CopiesInHalves(), avx2);
}

} // namespace
