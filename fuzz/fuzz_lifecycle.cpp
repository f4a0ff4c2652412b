// Random sequences of the ten entry points, with the recording locale
// library answering, failing to open, failing its loads or writing
// overlong lines, and with chosen allocations failing. After every step
// the catalog is read as a host reads it: every text it holds must be a
// live, terminated copy of what it stands for, and every message text must
// end within its buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "catalog_functions.h"
#include "core_call.h"
#include "fuzz_input.h"
#include "host_interface/allocation.h"
#include "host_interface/exports.h"
#include "host_interface/library_state.h"
#include "host_interface/registry.h"
#include "recording_locale_library.h"

namespace {

void Require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

// The next `FailingAllocations` allocations fail.
std::size_t FailingAllocations = 0;

// Each request takes one off the counter until it reaches zero: after a setting of 3, three
// requests in a row get null and the fourth reaches malloc.
void* FallibleAllocation(std::size_t size) {
  if (FailingAllocations > 0) {
    --FailingAllocations;
    return nullptr;
  }
  return std::malloc(size);
}

// Stops at `capacity` units, so a text without a terminator gives false instead of a read past its
// buffer.
bool EndsWithin(const char16_t* text, std::size_t capacity) {
  for (std::size_t i = 0; i < capacity; ++i) {
    if (text[i] == 0) {
      return true;
    }
  }
  return false;
}

// Reads the catalog through the header the host was given, as the host
// reads it.
void ReadCatalog(const unsigned char* header) {
  for (std::size_t k = 1; k < uf::kMessageCount; ++k) {
    Require(EndsWithin(uf::MessageTable[k], uf::kLocalizedTextCapacity));
  }
  // `header` keeps the last pointer handed out, even after a later UFTerminate(), so it is read
  // only while the library's state still holds entries.
  if (header == nullptr || uf::State.catalogEntries == nullptr) {
    return;
  }
  Require(uf::Load<uint16_t>(header, uf::kCatalogHeaderWord) == 10);
  const auto* entries = uf::Load<const unsigned char*>(header, uf::kCatalogEntries);
  Require(entries == uf::State.catalogEntries);
  // One more entry follows the last function, and its null prototype marks the end of the table.
  Require(uf::Load<const char16_t*>(entries + uf::kFunctionCount * uf::kEntrySize, uf::kEntryPrototypeText) ==
          nullptr);
  for (std::size_t i = 0; i < uf::kFunctionCount; ++i) {
    const unsigned char* entry = entries + i * uf::kEntrySize;
    const auto* prototype = uf::Load<const char16_t*>(entry, uf::kEntryPrototypeText);
    const auto* templateText = uf::Load<const char16_t*>(entry, uf::kEntryTemplateText);
    const auto* description = uf::Load<const char16_t*>(entry, uf::kEntryDescriptionText);
    // A null text is accepted, as allocations may fail at any step; a text that is present has to
    // match in full.
    Require(prototype == nullptr || std::u16string(prototype) == uf::FunctionTable[i].prototype);
    Require(templateText == nullptr || std::u16string(templateText) == uf::FunctionTable[i].templateText);
    Require(description == nullptr || EndsWithin(description, uf::kLocalizedTextCapacity));
    Require(uf::Load<const char16_t*>(entry, uf::kEntryReservedText) == nullptr);
    Require(uf::Load<uint32_t>(entry, uf::kEntryFunctionIndex) == i);
  }
}

// Argument 9 picks index 3, 0x10407, which is 1031 (0x407) with bit 16 set.
const int32_t kLocales[] = {0, 1031, 1033, 0x10407, 1031 | 0x10000, -1};

} // namespace

// Runs repeat in one process, so the double, the failure counter and the library are reset before
// the first step. Each step then takes two bytes, an operation and its argument; a lone last byte
// gets argument 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  ResetLocaleLibraryDouble();
  FailingAllocations = 0;
  uf::SetLibraryAllocator(FallibleAllocation);
  UFTerminate();
  RecordingLocaleLibrary& locale = LocaleLibraryDouble();
  const unsigned char* header = nullptr;
  const char16_t text[] = u"2004/02/29 13:45:07.25";

  for (int steps = 0; steps < 64 && !input.Empty(); ++steps) {
    const uint8_t operation = input.Byte();
    const uint8_t argument = input.Byte();
    switch (operation % 14) {
    case 0:
      // Has to answer 0 in any state, also when repeated or while allocations are set to fail.
      Require(UFInitialize() == 0);
      break;
    case 1:
      Require(UFTerminate() == 0);
      break;
    case 2:
      Require(UFGetVersion() == 0x0C00);
      break;
    case 3:
      UFStartJob();
      break;
    case 4:
      UFEndJob();
      break;
    case 5:
      UFSetProductLocale(kLocales[argument % (sizeof kLocales / sizeof kLocales[0])]);
      break;
    case 6:
      header = UF12GetFunctionDefinitions();
      Require(header == nullptr || header == uf::State.catalogHeader);
      break;
    case 7: {
      // The same byte picks the function and places the records. Functions that take a DateTime
      // get the text as well, so only the status and stray writes are checked, not the result.
      const uint32_t function = argument % uf::kFunctionCount;
      harness::HostCall records(core_test::CallCore, argument);
      records.AddText(text);
      records.ProvideOutputBuffer();
      Require(records.Call(function) == UFStatusOk);
      Require(records.StrayWriteOf(function).empty());
      break;
    }
    case 8:
      Require(UF12CallMemCalcFunction(argument, nullptr) == UFStatusNoMemCalc);
      break;
    case 9: {
      // The argument is the low byte of the message index; an index past the table has to give a
      // terminated text too.
      const unsigned char errorInfo[4] = {0, 0, argument, 0};
      Require(EndsWithin(UF12ErrorRecovery(errorInfo), uf::kLocalizedTextCapacity));
      break;
    }
    case 10:
      locale.openResult = (argument & 1) != 0 ? nullptr : reinterpret_cast<void*>(0x5000);
      break;
    case 11:
      locale.failLoads = (argument & 1) != 0;
      break;
    case 12:
      // Argument 200 gives lines of 400; the range is 0 to 510 in steps of two.
      locale.lineLength = argument * 2u;
      break;
    default:
      // Replaces what is left of an earlier count, so a remainder of 0 lets allocations succeed
      // again.
      FailingAllocations = argument % 8;
    }
    ReadCatalog(header);
  }

  FailingAllocations = 0;
  // Comes before the allocator is taken away, so the library ends under the one it ran with.
  UFTerminate();
  uf::SetLibraryAllocator(nullptr);
  return 0;
}
