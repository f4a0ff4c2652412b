#include "host_records.h"

#include "unicode_text.h"

namespace {

using namespace host_layout;

// Bounds on what a faulty library could make the host walk through.
constexpr std::size_t kMaxCatalogEntries = 1024;
constexpr std::size_t kMaxCatalogTextUnits = 65536;

// A value in its encoding within an 8-byte value area (an argument node's
// value or the invocation's result area); a String as a pointer to its text.
void StoreValue(unsigned char* area, const Value& value, const char16_t* text) {
  switch (value.type) {
  case ValueType::Date:
    StoreAt(area, kValueDay, value.day);
    break;
  case ValueType::Time:
    StoreAt(area, kValueDay, value.seconds);
    break;
  case ValueType::DateTime:
    StoreAt(area, kValueDay, value.day);
    StoreAt(area, kValueSeconds, value.seconds);
    break;
  case ValueType::Number:
    StoreAt(area, 0, value.number);
    break;
  case ValueType::String:
    StoreAt(area, 0, text);
    break;
  }
}

} // namespace

Invocation::Invocation(const std::vector<Value>& arguments, ValueType resultType)
    : resultType_(resultType), record_(kInvocationFieldsEnd, 0) {
  // Reserved up front: the nodes hold pointers to these texts.
  texts_.reserve(arguments.size());
  nodes_.reserve(arguments.size());
  for (const Value& argument : arguments) {
    texts_.push_back(argument.text);
    nodes_.emplace_back(kArgumentFieldsEnd, 0);
    StoreValue(nodes_.back().data() + kArgumentValue, argument, texts_.back().c_str());
  }
  // Link from the last node back to the first, then hang the list on the record.
  void* next = nullptr;
  for (auto node = nodes_.rbegin(); node != nodes_.rend(); ++node) {
    StoreAt(node->data(), kArgumentNext, next);
    next = node->data();
  }
  StoreAt(record_.data(), kInvocationFirstArgument, next);
  if (resultType_ == ValueType::String) {
    output_.assign(kStringResultUnits, 0);
    StoreAt<char16_t*>(record_.data(), kInvocationResultArea, output_.data());
  }
}

Value Invocation::Result() const {
  const unsigned char* area = record_.data() + kInvocationResultArea;
  Value result;
  result.type = resultType_;
  switch (resultType_) {
  case ValueType::Date:
    result.day = LoadAt<int32_t>(area, kValueDay);
    break;
  case ValueType::Time:
    result.seconds = LoadAt<int32_t>(area, kValueDay);
    break;
  case ValueType::DateTime:
    result.day = LoadAt<int32_t>(area, kValueDay);
    result.seconds = LoadAt<int32_t>(area, kValueSeconds);
    break;
  case ValueType::Number:
    result.number = LoadAt<double>(area, 0);
    break;
  case ValueType::String:
    // The host's own buffer, read no further than its length even when the
    // library left it without a terminator.
    result.text = ReadWideText(output_.data(), output_.size());
    break;
  }
  return result;
}

std::vector<CatalogEntry> ReadCatalog(const void* header) {
  std::vector<CatalogEntry> entries;
  if (header == nullptr) {
    return entries;
  }
  const auto* array = LoadAt<const unsigned char*>(header, kCatalogEntries);
  if (array == nullptr) {
    return entries;
  }
  const auto text = [](const unsigned char* entry, std::size_t offset) -> std::optional<std::u16string> {
    const auto* units = LoadAt<const char16_t*>(entry, offset);
    if (units == nullptr) {
      return std::nullopt;
    }
    return ReadWideText(units, kMaxCatalogTextUnits);
  };
  for (std::size_t k = 0; k < kMaxCatalogEntries; ++k) {
    const unsigned char* entry = array + kEntryLength * k;
    const std::optional<std::u16string> prototype = text(entry, kEntryPrototype);
    if (!prototype) {
      break;
    }
    entries.push_back({LoadAt<uint32_t>(entry, kEntryFunctionIndex), *prototype, text(entry, kEntryTemplate),
                       text(entry, kEntryDescription)});
  }
  return entries;
}

std::string StatusName(int32_t status) {
  static constexpr struct {
    int32_t code;
    const char* name;
  } kNames[] = {{0, "UFStatusOk"}, {6, "UFStatusArgumentMissing"}, {7, "UFStatusNoMemCalc"}};
  for (const auto& known : kNames) {
    if (known.code == status) {
      return known.name;
    }
  }
  return "status " + std::to_string(status);
}
