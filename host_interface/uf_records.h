// Byte layout of the records the host and the library exchange (the
// invocation and its arguments, the catalog and the error record), the one
// accessor through which every function routine reaches its argument, and
// the readers and writers of argument values and results.
//
// The host packs its records without alignment gaps, so 8-byte pointers
// stand at offsets such as 2 and 30. No struct is ever laid over host
// memory: every field is read and written with memcpy at its byte offset,
// which is correct at any address.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__wasm32__)
// In a 32-bit WebAssembly memory the records keep their 8-byte address
// fields: an address is their low four bytes, little-endian, and the host
// writes zeros above it.
static_assert(sizeof(void*) == 4, "a 32-bit WebAssembly memory has 4-byte addresses");
#else
static_assert(sizeof(void*) == 8, "the host records hold 8-byte pointers");
#endif
static_assert(sizeof(char16_t) == 2, "host text is 16-bit units");
static_assert(sizeof(double) == 8, "a Number is an IEEE 754 double");
#if defined(__BYTE_ORDER__)
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the host records are little-endian");
#endif

// The status codes, the opaque record types and the entry points'
// declarations come from the host's contract, which every definition is
// compiled against; the offsets below are the library's own, and a test
// checks them against the contract's. The entry points are exported by
// name: on Windows the .def file names them, and marked dllexport as well
// they stay visible to link-time optimisation, which does not read it.
// (A test that has the contract already, through the host program's
// layout, declares them plain, which serves its calls.)
#if !defined(DTSTRING_H)
#if defined(_WIN32)
#define UF_API __declspec(dllexport)
#else
#define UF_API __attribute__((visibility("default")))
#endif
#endif
#include "include/dtstring.h"

namespace uf {

// UFInvocation
constexpr std::size_t kInvocationResultArea = 2;     // 8 bytes
constexpr std::size_t kInvocationFirstArgument = 30; // pointer to UFArgument
// UFArgument
constexpr std::size_t kArgumentNext = 2;   // pointer to the next UFArgument
constexpr std::size_t kArgumentValue = 16; // 8 bytes
// Within a value area (result or argument value)
constexpr std::size_t kDateTimeDay = 0;     // int32 DayNumber
constexpr std::size_t kDateTimeSeconds = 4; // int32 SecondsOfDay
// UFFunctionCatalog: headerWord (u16) at 0, entries (pointer) at 2, the
// entries of the functions, one for each row of the function table, and a
// terminator entry.
constexpr std::size_t kFunctionCount = 0
#define DTSTRING_FUNCTION(...) +1
#include "function_table.inc"
#undef DTSTRING_FUNCTION
    ;
constexpr std::size_t kEntryCount = kFunctionCount + 1;
constexpr std::size_t kCatalogHeaderSize = 10;
constexpr std::size_t kCatalogHeaderWord = 0;
constexpr std::size_t kCatalogEntries = 2;
constexpr uint16_t kCatalogHeaderWordValue = 10;
// UFFunctionEntry
constexpr std::size_t kEntrySize = 44;
constexpr std::size_t kEntryPrototypeText = 0;
constexpr std::size_t kEntryTemplateText = 8;
constexpr std::size_t kEntryDescriptionText = 16;
constexpr std::size_t kEntryReservedText = 24;
constexpr std::size_t kEntryFunctionIndex = 32; // u32
constexpr std::size_t kEntryAttributeA = 36;    // u16
constexpr std::size_t kEntryAttributeB = 38;    // u16
constexpr std::size_t kEntryHasMemCalc = 40;    // u16
constexpr std::size_t kEntryReservedWord = 42;  // u16
// UFErrorInfo: messageIndex (u16) at 2.
constexpr std::size_t kErrorInfoMessageIndex = 2;

template <typename T> inline T Load(const void* record, std::size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof value);
  return value;
}

template <typename T> inline void Store(void* record, std::size_t offset, T value) {
  std::memcpy(static_cast<unsigned char*>(record) + offset, &value, sizeof value);
}

// The node `remaining` links after `node`, or null when the list ends first.
const UFArgument* FollowArguments(const UFArgument* node, uint16_t remaining);

// The argument node at a 1-based position, or null. The count is 16-bit
// and wraps, so position 0 stands for 65536. Inline, as every routine asks
// for position 1 on every call.
inline const UFArgument* GetArgument(const UFInvocation* invocation, uint16_t position) {
  const auto* first = uf::Load<const UFArgument*>(invocation, uf::kInvocationFirstArgument);
  const auto remaining = static_cast<uint16_t>(position - 1);
  return remaining == 0 ? first : FollowArguments(first, remaining);
}

// Value readers for a node's value area and writers for the result area.
inline int32_t ArgumentDayNumber(const UFArgument* node) {
  return uf::Load<int32_t>(node, uf::kArgumentValue + uf::kDateTimeDay);
}
inline int32_t ArgumentSecondsOfDay(const UFArgument* node) {
  return uf::Load<int32_t>(node, uf::kArgumentValue + uf::kDateTimeSeconds);
}
// A String argument's text pointer as the host left it, null too.
inline const char16_t* ArgumentTextPointer(const UFArgument* node) {
  return uf::Load<const char16_t*>(node, uf::kArgumentValue);
}
// A String argument whose text pointer is null reads as the empty text.
// A host rarely passes one: told so, compilers branch around the empty
// text instead of selecting between the two, which would put the select
// between the pointer's load and the text's.
inline const char16_t* ArgumentText(const UFArgument* node) {
  static constexpr char16_t kEmpty[1] = {0};
  const char16_t* text = ArgumentTextPointer(node);
  if (__builtin_expect(text == nullptr, false)) {
    return kEmpty;
  }
  return text;
}

// A Date or a Time result is one 32-bit value, the day number or the
// seconds of the day, in the result area's first four bytes; the bytes
// after it keep what the host put there.
inline void StoreInt32Result(UFInvocation* invocation, int32_t value) {
  uf::Store(invocation, uf::kInvocationResultArea, value);
}
inline void StoreDateTimeResult(UFInvocation* invocation, int32_t dayNumber, int32_t secondsOfDay) {
  uf::Store(invocation, uf::kInvocationResultArea + uf::kDateTimeDay, dayNumber);
  uf::Store(invocation, uf::kInvocationResultArea + uf::kDateTimeSeconds, secondsOfDay);
}
inline void StoreNumberResult(UFInvocation* invocation, double number) {
  uf::Store(invocation, uf::kInvocationResultArea, number);
}
// For a String result the host places its output buffer's address in the
// result area; the routine writes into that buffer and leaves the address.
inline char16_t* ResultTextBuffer(const UFInvocation* invocation) {
  return uf::Load<char16_t*>(invocation, uf::kInvocationResultArea);
}

// The host's output buffer for a String result holds this many units,
// terminator included.
constexpr std::size_t kResultTextCapacity = 511;

} // namespace uf
