// The byte layout of the records a host exchanges with a user function
// library, as the host writes and reads them. The records are packed and
// little-endian, and their 8-byte pointers stand at offsets that are not
// multiples of 8, so every field is reached with memcpy at its offset and
// never through a pointer to a wider type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

static_assert(sizeof(void*) == 8, "the host records hold 8-byte pointers");
static_assert(sizeof(double) == 8, "a Number is an IEEE 754 double");

namespace host_layout {

// UFInvocation: the host owns bytes 0-1 and 10-29; its fields end after
// the first-argument pointer, and a host may make the record longer.
constexpr std::size_t kInvocationResultArea = 2;
constexpr std::size_t kResultAreaLength = 8;
constexpr std::size_t kInvocationFirstArgument = 30;
constexpr std::size_t kInvocationFieldsEnd = 38;
// UFArgument: the host owns bytes 0-1 and 10-15.
constexpr std::size_t kArgumentNext = 2;
constexpr std::size_t kArgumentValue = 16;
constexpr std::size_t kArgumentFieldsEnd = 24;
// Within an 8-byte value area: a DateTime's two halves; a Date or a Time
// fills the first half alone.
constexpr std::size_t kValueDay = 0;
constexpr std::size_t kValueSeconds = 4;
// UFFunctionCatalog and its 44-byte UFFunctionEntry records.
constexpr std::size_t kCatalogEntries = 2;
constexpr std::size_t kEntryLength = 44;
constexpr std::size_t kEntryPrototype = 0;
constexpr std::size_t kEntryTemplate = 8;
constexpr std::size_t kEntryDescription = 16;
constexpr std::size_t kEntryFunctionIndex = 32;
// UFErrorInfo: the message index.
constexpr std::size_t kErrorInfoMessageIndex = 2;
constexpr std::size_t kErrorInfoLength = 4;

// Room the host gives a String result, terminator included.
constexpr std::size_t kStringResultUnits = 511;

// UFStatus codes.
constexpr int32_t kStatusOk = 0;
constexpr int32_t kStatusArgumentMissing = 6;
constexpr int32_t kStatusNoMemCalc = 7;

template <typename T> T LoadAt(const void* record, std::size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof value);
  return value;
}

template <typename T> void StoreAt(void* record, std::size_t offset, T value) {
  std::memcpy(static_cast<unsigned char*>(record) + offset, &value, sizeof value);
}

} // namespace host_layout
