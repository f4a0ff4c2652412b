// The static function table, the message table and the catalog the host
// reads: a 10-byte header and nine 44-byte entries, all library-owned.
#pragma once

#include <cstddef>
#include <cstdint>

#include "uf_records.h"

using UFCallRoutine = UFStatus (*)(UFInvocation* invocation);
using UFMemCalcRoutine = UFStatus (*)(void* request);

struct FunctionSlot {
  const char16_t* prototype;
  UFCallRoutine callRoutine;
  UFMemCalcRoutine memCalcRoutine;
  uint16_t attributeA;
  uint16_t attributeB;
};

constexpr std::size_t kFunctionCount = 8;
constexpr std::size_t kMessageCount = kFunctionCount + 1;
constexpr std::size_t kLocalizedTextCapacity = 150; // units, terminator included

// Eight function rows and an all-null terminator row; the row is the index.
extern const FunctionSlot SlotTable[kFunctionCount + 1];
extern const char16_t* const TemplateTable[kFunctionCount + 1];
// Entry 0 is "No Error."; entry k (1 to 8) is LocalizedTextBuffer[k - 1].
extern const char16_t* const MessageTable[kMessageCount];
// Description line of catalog index i in buffer i, filled by the lifecycle
// from string id i + 1; zero (empty texts) until then.
extern char16_t LocalizedTextBuffer[kFunctionCount][kLocalizedTextCapacity];

// UFFunctionCatalog: headerWord (u16) at 0, entries (pointer) at 2.
namespace uf {
constexpr std::size_t kCatalogHeaderSize = 10;
constexpr std::size_t kCatalogHeaderWord = 0;
constexpr std::size_t kCatalogEntries = 2;
constexpr uint16_t kCatalogHeaderWordValue = 10;
// UFFunctionEntry
constexpr std::size_t kEntrySize = 44;
constexpr std::size_t kEntryCount = kFunctionCount + 1; // with the terminator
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
} // namespace uf

// The static header the host receives; its address never changes.
extern unsigned char FunctionCatalog[uf::kCatalogHeaderSize];
// The library's own pointer to the entry array: null while no catalog exists.
extern unsigned char* CatalogEntries;

// Library-owned heap copy of a terminated text, or null when memory runs out.
char16_t* DuplicateWideText(const char16_t* text);

// Builds the catalog once; an existing one is returned untouched.
unsigned char* BuildCatalog();
// Replaces every entry's description copy with a fresh copy of its buffer.
void RefreshCatalogTexts();
// Frees the array and every text it owns; the header keeps its old contents.
void ReleaseCatalog();
