// Runs the core suites compiled into this WebAssembly program, in order,
// and exits non-zero when a check failed.
#include <cstdio>

#include "gtest/gtest.h"

int main() {
  for (const testing_shim::Test& test : testing_shim::Tests()) {
    std::printf("[ RUN      ] %s\n", test.name);
    const int before = testing_shim::Failures();
    test.body();
    std::printf("%s %s\n", testing_shim::Failures() == before ? "[       OK ]" : "[  FAILED  ]", test.name);
  }
  std::printf("%zu tests, %d failed checks\n", testing_shim::Tests().size(), testing_shim::Failures());
  return testing_shim::Failures() == 0 ? 0 : 1;
}
