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

constexpr FunctionRow FunctionTable[kFunctionCount + 1] = {
    Row<K::kDate, DateOfText>(u"Date DTSToDateW (String)", u"DTSToDateW (!)", 1),
    Row<K::kString, TimeStringOfText>(u"String DTSToTimeStringW (String)", u"DTSToTimeStringW (!)", 2),
    Row<K::kNumber, HundredthsOfText>(u"Number DTSToSecondsW (String)", u"DTSToSecondsW (!)", 3),
    Row<K::kDateTime, DateTimeOfText>(u"DateTime DTSToDateTimeW (String)", u"DTSToDateTimeW (!)", 4),
    Row<K::kTime, TimeFieldOfText>(u"Time DTSToTimeFieldW (String)", u"DTSToTimeFieldW (!)", 5),
    Row<K::kDate, DateOfDateTime>(u"Date DateTimeToDate (dateTime)", u"DateTimeToDate (!)", 6),
    Row<K::kTime, TimeOfDateTime>(u"Time DateTimeToTime (dateTime)", u"DateTimeToTime (!)", 7),
    Row<K::kNumber, HundredthsOfDateTime>(u"Number DateTimeToSeconds (dateTime)", u"DateTimeToSeconds (!)",
                                          8),
    {nullptr, nullptr, 0, K::kDate, nullptr, nullptr, 0, 0},
};

namespace {

// The word a prototype begins with for each result kind.
constexpr const char16_t* KindName(ResultKind kind) {
  constexpr const char16_t* kNames[] = {u"Date", u"Time", u"Number", u"DateTime", u"String"};
  return kNames[static_cast<std::size_t>(kind)];
}

// Whether each row's prototype begins with the name of its result kind and
// a space, so that the kind the host reads and the one stored agree.
constexpr bool PrototypesNameTheirKinds() {
  for (std::size_t i = 0; i < kFunctionCount; ++i) {
    const char16_t* name = KindName(FunctionTable[i].resultKind);
    const char16_t* prototype = FunctionTable[i].prototype;
    std::size_t unit = 0;
    for (; name[unit] != 0; ++unit) {
      if (prototype[unit] != name[unit]) {
        return false;
      }
    }
    if (prototype[unit] != u' ') {
      return false;
    }
  }
  return true;
}
static_assert(PrototypesNameTheirKinds(), "a row's prototype names its result kind");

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
