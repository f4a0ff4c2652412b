/*
 * Each Bind function wipes the records and builds one call in them; the Result functions later
 * read what the call left in the invocation's result area.
 */
#include "host_records.h"

#include <cstring>

using namespace host_layout;

namespace {

// The invocation holds the address of this record's own argument, so a copied CallRecords still
// points into the original and must be bound again.
void Link(CallRecords& call) {
  std::memset(&call, 0, sizeof call);
  StoreAt<const void*>(call.invocation, kInvocationFirstArgument, call.argument);
  StoreAt<const void*>(call.argument, kArgumentNext, nullptr);
}

} // namespace

void BindText(CallRecords& call, const char16_t* text, char16_t* output) {
  Link(call);
  StoreAt(call.argument, kArgumentValue, text);
  StoreAt(call.invocation, kInvocationResultArea, output);
}

void BindDateTime(CallRecords& call, int32_t dayNumber, int32_t secondsOfDay) {
  Link(call);
  StoreAt(call.argument, kArgumentValue + kValueDay, dayNumber);
  StoreAt(call.argument, kArgumentValue + kValueSeconds, secondsOfDay);
}

int32_t ResultInt32(const CallRecords& call, std::size_t within) {
  return LoadAt<int32_t>(call.invocation, kInvocationResultArea + within);
}

double ResultNumber(const CallRecords& call) {
  return LoadAt<double>(call.invocation, kInvocationResultArea);
}
