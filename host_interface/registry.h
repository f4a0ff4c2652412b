// The function table, made from function_table.inc, one row per formula
// function, and the catalog the host reads: a 10-byte header and one 44-byte
// entry per function and a terminator entry, all library-owned.
#pragma once

#include <cstddef>
#include <cstdint>

#include "routines.h"
#include "uf_records.h"

namespace uf {

using UFCallRoutine = UFStatus (*)(UFInvocation* invocation);
using UFMemCalcRoutine = UFStatus (*)(void* request);

// Everything about one formula function: its texts, the string id of its
// description line in the resource modules, its result kind and the
// routine made from its computation and that kind.
struct FunctionRow {
  const char16_t* prototype;
  const char16_t* templateText;
  uint16_t stringId;
  ResultKind resultKind;
  UFCallRoutine callRoutine;
  UFMemCalcRoutine memCalcRoutine;
  uint16_t attributeA;
  uint16_t attributeB;
};

// The function rows and an all-null terminator row; the row is the index.
// The description line of row i, loaded from its string id, is
// MessageTable entry i + 1.
extern const FunctionRow FunctionTable[kFunctionCount + 1];

// The rows' routines alone, in the same order, so that a call by index
// looks up one pointer in a dense array.
extern const UFCallRoutine CallRoutines[kFunctionCount];

// Library-owned heap copy of a terminated text, or null when memory runs out.
char16_t* DuplicateWideText(const char16_t* text);

// Builds the catalog once; an existing one is returned untouched.
unsigned char* BuildCatalog();
// Replaces every entry's description copy with a fresh copy of its line.
void RefreshCatalogTexts();
// Frees the array and every text it owns; the header keeps its old contents.
void ReleaseCatalog();

} // namespace uf
