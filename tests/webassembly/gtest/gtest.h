// The few GoogleTest forms the core suites use, for a WebAssembly build
// that has no GoogleTest: tests register themselves, run in order from
// main, and a failed check prints its place and message and fails the run.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace testing_shim {

struct Test {
  const char* name;
  void (*body)();
};

inline std::vector<Test>& Tests() {
  static std::vector<Test> tests;
  return tests;
}

inline int& Failures() {
  static int failures = 0;
  return failures;
}

struct Registration {
  Registration(const char* name, void (*body)()) { Tests().push_back({name, body}); }
};

// Collects a failed check's message and reports it when the statement ends.
class Failure {
public:
  Failure(const char* file, int line, const std::string& check) {
    message_ << file << ":" << line << ": failed: " << check << "\n";
  }
  ~Failure() {
    std::fputs(message_.str().c_str(), stdout);
    std::fputc('\n', stdout);
    ++Failures();
  }
  template <typename T> Failure& operator<<(const T& value) {
    message_ << value;
    return *this;
  }

private:
  std::ostringstream message_;
};

// Lets `return Failure(...) << ...;` type-check in a void function.
struct Void {
  void operator=(const Failure&) {}
};

template <typename A, typename B> std::string Compared(const A& a, const B& b, const char* text) {
  std::ostringstream out;
  out << text << " (" << a << " vs " << b << ")";
  return out.str();
}

} // namespace testing_shim

#define TEST(suite, name)                                                                                    \
  void suite##_##name##_Body();                                                                              \
  const testing_shim::Registration suite##_##name##_Registration(#suite "." #name, suite##_##name##_Body);   \
  void suite##_##name##_Body()

#define SHIM_CHECK(condition, text)                                                                          \
  if (condition) {                                                                                           \
  } else                                                                                                     \
    testing_shim::Failure(__FILE__, __LINE__, text)

#define SHIM_COMPARE(a, op, b) SHIM_CHECK((a)op(b), testing_shim::Compared((a), (b), #a " " #op " " #b))
#define EXPECT_EQ(a, b) SHIM_COMPARE(a, ==, b)
#define EXPECT_GE(a, b) SHIM_COMPARE(a, >=, b)
#define EXPECT_GT(a, b) SHIM_COMPARE(a, >, b)
#define EXPECT_LT(a, b) SHIM_COMPARE(a, <, b)
#define ASSERT_EQ(a, b)                                                                                      \
  if ((a) == (b)) {                                                                                          \
  } else                                                                                                     \
    return testing_shim::Void() =                                                                            \
               testing_shim::Failure(__FILE__, __LINE__, testing_shim::Compared((a), (b), #a " == " #b))
#define FAIL() return testing_shim::Void() = testing_shim::Failure(__FILE__, __LINE__, "FAIL")

inline void RecordProperty(const char*, int) {}
