// The host's side of the records it exchanges with a user function library,
// laid out as record_layout.h gives them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "record_layout.h"

// The host value types, as the prototype texts name them.
enum class ValueType { Date, Time, DateTime, Number, String };

struct Value {
  ValueType type = ValueType::Number;
  int32_t day = 0;     // Date, DateTime: the day number
  int32_t seconds = 0; // Time, DateTime: seconds since midnight
  double number = 0;   // Number
  std::u16string text; // String
};

using host_layout::kStringResultUnits;

// One formula call: the invocation record, one argument node for each
// argument and, for a String result, the output buffer. The records point
// into this object's own storage, so it is neither copied nor moved.
class Invocation {
public:
  Invocation(const std::vector<Value>& arguments, ValueType resultType);
  Invocation(const Invocation&) = delete;
  Invocation& operator=(const Invocation&) = delete;

  // What UF12CallFunction receives.
  void* Record() { return record_.data(); }
  // The result, once the call has answered UFStatusOk.
  Value Result() const;

private:
  ValueType resultType_;
  std::vector<unsigned char> record_;
  std::vector<std::vector<unsigned char>> nodes_;
  std::vector<std::u16string> texts_;
  std::vector<char16_t> output_;
};

// One entry of the catalog a library hands out; a null text is absent.
struct CatalogEntry {
  uint32_t functionIndex = 0;
  std::u16string prototype;
  std::optional<std::u16string> templateText;
  std::optional<std::u16string> description;
};

// The entries of the catalog at `header` (the result of
// UF12GetFunctionDefinitions), up to the first entry without a prototype.
// A null header or entry array gives no entries.
std::vector<CatalogEntry> ReadCatalog(const void* header);

// UFStatus codes by name: "UFStatusOk", "UFStatusArgumentMissing",
// "UFStatusNoMemCalc", otherwise "status N".
std::string StatusName(int32_t status);
using host_layout::kStatusOk;
