#include "registry.h"

#include <cstdint>

#include "allocation.h"
#include "library_state.h"

namespace uf {

namespace {

// A row, its routine made from the computation and the result kind.
template <ResultKind kKind, auto kCompute>
constexpr FunctionRow Row(const char16_t* prototype, const char16_t* templateText, uint16_t stringId) {
  return {prototype, templateText, stringId, kKind, Routine<kKind, kCompute>, nullptr, 0, 0};
}

using K = ResultKind;

} // namespace

// The rows of function_table.inc, then the terminator row.
constexpr FunctionRow FunctionTable[kFunctionCount + 1] = {
#define DTSTRING_FUNCTION(index, name, kind, argument, computation, stringId, word)                          \
  Row<K::k##kind, computation>(u"" DTSTRING_PROTOTYPE(name, kind, argument), u"" DTSTRING_TEMPLATE(name),    \
                               stringId),
#include "function_table.inc"
#undef DTSTRING_FUNCTION
    {nullptr, nullptr, 0, K::kDate, nullptr, nullptr, 0, 0},
};

constexpr UFCallRoutine CallRoutines[kFunctionCount] = {
#define DTSTRING_FUNCTION(index, ...) FunctionTable[index].callRoutine,
#include "function_table.inc"
#undef DTSTRING_FUNCTION
};

namespace {

// Each row's index is its place in the table, so that the host's index
// calls the row it names.
constexpr std::size_t kRowIndices[] = {
#define DTSTRING_FUNCTION(index, ...) index,
#include "function_table.inc"
#undef DTSTRING_FUNCTION
};

constexpr bool IndicesAreTheRowsPlaces() {
  for (std::size_t i = 0; i < kFunctionCount; ++i) {
    if (kRowIndices[i] != i) {
      return false;
    }
  }
  return true;
}
static_assert(IndicesAreTheRowsPlaces(), "a row's index is its place in the function table");

unsigned char* Entry(std::size_t index) { return State.catalogEntries + index * kEntrySize; }

void StoreText(unsigned char* entry, std::size_t field, char16_t* text) { Store(entry, field, text); }

// Releases the text an entry field owns and leaves the field null.
void ReleaseText(unsigned char* entry, std::size_t field) {
  char16_t* text = Load<char16_t*>(entry, field);
  if (text != nullptr) {
    ReleaseLibraryMemory(text);
    StoreText(entry, field, nullptr);
  }
}

} // namespace

char16_t* DuplicateWideText(const char16_t* text) {
  std::size_t length = 0;
  while (text[length] != 0) {
    ++length;
  }
  // (length + 1) * 2 bytes; a size that would wrap asks for the largest
  // size instead, so the request fails rather than returning a short block.
  const std::size_t units = length + 1;
  const std::size_t bytes = units > SIZE_MAX / sizeof(char16_t) ? SIZE_MAX : units * sizeof(char16_t);
  auto* copy = static_cast<char16_t*>(AllocateLibraryMemory(bytes));
  if (copy == nullptr) {
    return nullptr;
  }
  std::memcpy(copy, text, length * sizeof(char16_t));
  copy[length] = 0;
  return copy;
}

unsigned char* BuildCatalog() {
  if (State.catalogEntries != nullptr) {
    return State.catalogHeader;
  }
  State.catalogEntries = static_cast<unsigned char*>(AllocateLibraryMemory(kEntryCount * kEntrySize));
  if (State.catalogEntries == nullptr) {
    return nullptr;
  }
  // Every byte not stored below is zero: the reserved text and word of each
  // entry, and the whole terminator entry with its null prototype.
  std::memset(State.catalogEntries, 0, kEntryCount * kEntrySize);
  for (std::size_t i = 0; i < kFunctionCount; ++i) {
    const FunctionRow& row = FunctionTable[i];
    unsigned char* entry = Entry(i);
    StoreText(entry, kEntryPrototypeText, DuplicateWideText(row.prototype));
    StoreText(entry, kEntryDescriptionText, DuplicateWideText(MessageTable[i + 1]));
    StoreText(entry, kEntryTemplateText, DuplicateWideText(row.templateText));
    Store(entry, kEntryFunctionIndex, static_cast<uint32_t>(i));
    Store(entry, kEntryAttributeA, row.attributeA);
    Store(entry, kEntryHasMemCalc, static_cast<uint16_t>(row.memCalcRoutine != nullptr ? 1 : 0));
    Store(entry, kEntryAttributeB, row.attributeB);
  }
  Store(State.catalogHeader, kCatalogEntries, State.catalogEntries);
  Store(State.catalogHeader, kCatalogHeaderWord, kCatalogHeaderWordValue);
  return State.catalogHeader;
}

void RefreshCatalogTexts() {
  if (State.catalogEntries == nullptr) {
    return;
  }
  for (std::size_t i = 0; i < kFunctionCount; ++i) {
    ReleaseText(Entry(i), kEntryDescriptionText);
    StoreText(Entry(i), kEntryDescriptionText, DuplicateWideText(MessageTable[i + 1]));
  }
}

void ReleaseCatalog() {
  if (State.catalogEntries == nullptr) {
    return;
  }
  static constexpr std::size_t kOwnedTexts[] = {kEntryPrototypeText, kEntryDescriptionText,
                                                kEntryTemplateText, kEntryReservedText};
  for (std::size_t i = 0; i < kFunctionCount; ++i) {
    for (std::size_t field : kOwnedTexts) {
      ReleaseText(Entry(i), field);
    }
  }
  ReleaseLibraryMemory(State.catalogEntries);
  State.catalogEntries = nullptr;
}

} // namespace uf
