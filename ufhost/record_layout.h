// The byte layout of the records a host exchanges with a user function
// library, as the host writes and reads them, taken from the host's
// contract include/dtstring.h. The records are packed and little-endian,
// and their 8-byte pointers stand at offsets that are not multiples of 8,
// so every field is reached with memcpy at its offset and never through a
// pointer to a wider type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "include/dtstring.h"

static_assert(sizeof(void*) == 8, "the host records hold 8-byte pointers");
static_assert(sizeof(double) == 8, "a Number is an IEEE 754 double");

namespace host_layout {

// UFInvocation: the host owns bytes 0-1 and 10-29; its fields end after
// the first-argument pointer, and a host may make the record longer.
constexpr std::size_t kInvocationResultArea = UF_INVOCATION_RESULT_AREA;
constexpr std::size_t kResultAreaLength = UF_VALUE_SIZE;
constexpr std::size_t kInvocationFirstArgument = UF_INVOCATION_FIRST_ARGUMENT;
constexpr std::size_t kInvocationFieldsEnd = UF_INVOCATION_SIZE;
// UFArgument: the host owns bytes 0-1 and 10-15.
constexpr std::size_t kArgumentNext = UF_ARGUMENT_NEXT;
constexpr std::size_t kArgumentValue = UF_ARGUMENT_VALUE;
constexpr std::size_t kArgumentFieldsEnd = UF_ARGUMENT_SIZE;
// Within an 8-byte value area: a DateTime's two halves; a Date or a Time
// fills the first half alone.
constexpr std::size_t kValueDay = UF_VALUE_DAY;
constexpr std::size_t kValueSeconds = UF_VALUE_SECONDS;
// UFFunctionCatalog and its 44-byte UFFunctionEntry records.
constexpr std::size_t kCatalogEntries = UF_CATALOG_ENTRIES;
constexpr std::size_t kEntryLength = UF_CATALOG_ENTRY_SIZE;
constexpr std::size_t kEntryPrototype = UF_ENTRY_PROTOTYPE;
constexpr std::size_t kEntryTemplate = UF_ENTRY_TEMPLATE;
constexpr std::size_t kEntryDescription = UF_ENTRY_DESCRIPTION;
constexpr std::size_t kEntryFunctionIndex = UF_ENTRY_FUNCTION_INDEX;
// UFErrorInfo: the message index.
constexpr std::size_t kErrorInfoMessageIndex = UF_ERROR_INFO_MESSAGE_INDEX;
constexpr std::size_t kErrorInfoLength = UF_ERROR_INFO_SIZE;

// Room the host gives a String result, terminator included.
constexpr std::size_t kStringResultUnits = UF_STRING_RESULT_UNITS;

// UFStatus codes.
constexpr int32_t kStatusOk = UFStatusOk;
constexpr int32_t kStatusArgumentMissing = UFStatusArgumentMissing;
constexpr int32_t kStatusNoMemCalc = UFStatusNoMemCalc;

template <typename T> T LoadAt(const void* record, std::size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof value);
  return value;
}

template <typename T> void StoreAt(void* record, std::size_t offset, T value) {
  std::memcpy(static_cast<unsigned char*>(record) + offset, &value, sizeof value);
}

} // namespace host_layout
