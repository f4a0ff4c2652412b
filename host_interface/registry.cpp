#include "registry.h"

#include <cstdint>

#include "allocation.h"
#include "datetime/functions.h"

const FunctionSlot SlotTable[kFunctionCount + 1] = {
    {u"Date DTSToDateW (String)", DTSToDateW, nullptr, 0, 0},
    {u"String DTSToTimeStringW (String)", DTSToTimeStringW, nullptr, 0, 0},
    {u"Number DTSToSecondsW (String)", DTSToSecondsW, nullptr, 0, 0},
    {u"DateTime DTSToDateTimeW (String)", DTSToDateTimeW, nullptr, 0, 0},
    {u"Time DTSToTimeFieldW (String)", DTSToTimeFieldW, nullptr, 0, 0},
    {u"Date DateTimeToDate (dateTime)", DateTimeToDate, nullptr, 0, 0},
    {u"Time DateTimeToTime (dateTime)", DateTimeToTime, nullptr, 0, 0},
    {u"Number DateTimeToSeconds (dateTime)", DateTimeToSeconds, nullptr, 0, 0},
    {nullptr, nullptr, nullptr, 0, 0},
};

const char16_t* const TemplateTable[kFunctionCount + 1] = {
    u"DTSToDateW (!)",     u"DTSToTimeStringW (!)", u"DTSToSecondsW (!)",  u"DTSToDateTimeW (!)",
    u"DTSToTimeFieldW (!)", u"DateTimeToDate (!)",  u"DateTimeToTime (!)", u"DateTimeToSeconds (!)",
    nullptr,
};

char16_t LocalizedTextBuffer[kFunctionCount][kLocalizedTextCapacity] = {};

const char16_t* const MessageTable[kMessageCount] = {
    u"No Error.",           LocalizedTextBuffer[0], LocalizedTextBuffer[1],
    LocalizedTextBuffer[2], LocalizedTextBuffer[3], LocalizedTextBuffer[4],
    LocalizedTextBuffer[5], LocalizedTextBuffer[6], LocalizedTextBuffer[7],
};

unsigned char FunctionCatalog[uf::kCatalogHeaderSize] = {};
unsigned char* CatalogEntries = nullptr;

namespace {

unsigned char* Entry(std::size_t index) { return CatalogEntries + index * uf::kEntrySize; }

void StoreText(unsigned char* entry, std::size_t field, char16_t* text) { uf::Store(entry, field, text); }

// Releases the text an entry field owns and leaves the field null.
void ReleaseText(unsigned char* entry, std::size_t field) {
  char16_t* text = uf::Load<char16_t*>(entry, field);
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
  if (CatalogEntries != nullptr) {
    return FunctionCatalog;
  }
  CatalogEntries = static_cast<unsigned char*>(AllocateLibraryMemory(uf::kEntryCount * uf::kEntrySize));
  if (CatalogEntries == nullptr) {
    return nullptr;
  }
  // Every byte has a defined value, the terminator entry's included.
  std::memset(CatalogEntries, 0, uf::kEntryCount * uf::kEntrySize);
  StoreText(Entry(kFunctionCount), uf::kEntryPrototypeText, nullptr);
  for (std::size_t i = 0; i < kFunctionCount; ++i) {
    const FunctionSlot& slot = SlotTable[i];
    unsigned char* entry = Entry(i);
    StoreText(entry, uf::kEntryPrototypeText, DuplicateWideText(slot.prototype));
    StoreText(entry, uf::kEntryDescriptionText, DuplicateWideText(MessageTable[i + 1]));
    StoreText(entry, uf::kEntryTemplateText, DuplicateWideText(TemplateTable[i]));
    StoreText(entry, uf::kEntryReservedText, nullptr);
    uf::Store(entry, uf::kEntryFunctionIndex, static_cast<uint32_t>(i));
    uf::Store(entry, uf::kEntryAttributeA, slot.attributeA);
    uf::Store(entry, uf::kEntryHasMemCalc, static_cast<uint16_t>(slot.memCalcRoutine != nullptr ? 1 : 0));
    uf::Store(entry, uf::kEntryAttributeB, slot.attributeB);
    uf::Store(entry, uf::kEntryReservedWord, static_cast<uint16_t>(0));
  }
  uf::Store(FunctionCatalog, uf::kCatalogEntries, CatalogEntries);
  uf::Store(FunctionCatalog, uf::kCatalogHeaderWord, uf::kCatalogHeaderWordValue);
  return FunctionCatalog;
}

void RefreshCatalogTexts() {
  if (CatalogEntries == nullptr) {
    return;
  }
  for (std::size_t i = 0; i < kFunctionCount; ++i) {
    ReleaseText(Entry(i), uf::kEntryDescriptionText);
    StoreText(Entry(i), uf::kEntryDescriptionText, DuplicateWideText(MessageTable[i + 1]));
  }
}

void ReleaseCatalog() {
  if (CatalogEntries == nullptr) {
    return;
  }
  static constexpr std::size_t kOwnedTexts[] = {uf::kEntryPrototypeText, uf::kEntryDescriptionText,
                                                uf::kEntryTemplateText, uf::kEntryReservedText};
  for (std::size_t i = 0; i < kFunctionCount; ++i) {
    for (std::size_t field : kOwnedTexts) {
      ReleaseText(Entry(i), field);
    }
  }
  ReleaseLibraryMemory(CatalogEntries);
  CatalogEntries = nullptr;
}
