// The formula functions by their index in the library's catalog, and the
// shape of each one's call: what it takes and what it writes. Made from the
// rows of the library's function table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace catalog {

enum FunctionIndex : uint32_t {
#define DTSTRING_FUNCTION(index, name, ...) k##name,
#include "../../host_interface/function_table.inc"
#undef DTSTRING_FUNCTION
  kFunctionCount
};

constexpr const char* kFunctionNames[kFunctionCount] = {
#define DTSTRING_FUNCTION(index, name, ...) #name,
#include "../../host_interface/function_table.inc"
#undef DTSTRING_FUNCTION
};

// The prototype and template texts of each catalog entry.
constexpr const char16_t* kPrototypes[kFunctionCount] = {
#define DTSTRING_FUNCTION(index, name, kind, argument, ...) u"" DTSTRING_PROTOTYPE(name, kind, argument),
#include "../../host_interface/function_table.inc"
#undef DTSTRING_FUNCTION
};
constexpr const char16_t* kTemplates[kFunctionCount] = {
#define DTSTRING_FUNCTION(index, name, ...) u"" DTSTRING_TEMPLATE(name),
#include "../../host_interface/function_table.inc"
#undef DTSTRING_FUNCTION
};

// Each function's result kind and argument type, as its prototype names
// them.
constexpr std::string_view kResultKinds[kFunctionCount] = {
#define DTSTRING_FUNCTION(index, name, kind, ...) #kind,
#include "../../host_interface/function_table.inc"
#undef DTSTRING_FUNCTION
};
constexpr std::string_view kArguments[kFunctionCount] = {
#define DTSTRING_FUNCTION(index, name, kind, argument, ...) #argument,
#include "../../host_interface/function_table.inc"
#undef DTSTRING_FUNCTION
};

// Bytes of the result area a result of each kind fills; a String result
// goes to the host's output buffer instead.
struct KindBytes {
  std::string_view kind;
  std::size_t bytes;
};
constexpr KindBytes kKindBytes[] = {{"Date", 4}, {"Time", 4}, {"Number", 8}, {"DateTime", 8}, {"String", 0}};

constexpr std::size_t ResultBytesOf(std::string_view kind) {
  for (const KindBytes& row : kKindBytes) {
    if (row.kind == kind) {
      return row.bytes;
    }
  }
  return SIZE_MAX;
}

constexpr bool TakesText(uint32_t index) { return kArguments[index] == "String"; }
// The String result, written into the host's output buffer.
constexpr bool WritesText(uint32_t index) { return kResultKinds[index] == "String"; }
// Bytes of the result area each function writes.
constexpr std::size_t kResultBytes[kFunctionCount] = {
#define DTSTRING_FUNCTION(index, name, kind, ...) ResultBytesOf(#kind),
#include "../../host_interface/function_table.inc"
#undef DTSTRING_FUNCTION
};

} // namespace catalog
