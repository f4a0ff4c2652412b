#include "host_records.h"

#include <cstring>

namespace {
constexpr int kResultArea = 2;
constexpr int kFirstArgument = 30;
constexpr int kNext = 2;
constexpr int kValue = 16;

template <typename T> void Put(unsigned char* record, int offset, T value) {
  std::memcpy(record + offset, &value, sizeof value);
}

void Link(HostCall& call) {
  std::memset(&call, 0, sizeof call);
  Put<const void*>(call.invocation, kFirstArgument, call.argument);
  Put<const void*>(call.argument, kNext, nullptr);
}
} // namespace

void BindText(HostCall& call, const char16_t* text, char16_t* output) {
  Link(call);
  Put(call.argument, kValue, text);
  Put(call.invocation, kResultArea, output);
}

void BindDateTime(HostCall& call, int32_t dayNumber, int32_t secondsOfDay) {
  Link(call);
  Put(call.argument, kValue, dayNumber);
  Put(call.argument, kValue + 4, secondsOfDay);
}

int32_t ResultInt32(const HostCall& call, int offset) {
  int32_t value;
  std::memcpy(&value, call.invocation + kResultArea + offset, sizeof value);
  return value;
}

double ResultNumber(const HostCall& call) {
  double value;
  std::memcpy(&value, call.invocation + kResultArea, sizeof value);
  return value;
}
