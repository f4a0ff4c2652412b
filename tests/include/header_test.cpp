// The host's header include/dtstring.h against the library: every offset,
// size, status code and function index the header gives, as C and as C++
// compile it, equals the library's own record definitions and behaviour;
// the playground's copy of the offsets equals them too; and the header's
// accessors read and write exactly the bytes the library does, at every
// address modulo 8.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalog_functions.h"
#include "contract_constants.h"
#include "datetime/calendar.h"
#include "host_interface/exports.h"
#include "host_interface/registry.h"
#include "host_interface/uf_records.h"
#include "include/dtstring.h"

namespace {

struct Expected {
  const char* name;
  long header;  // the header's value, as C++ compiles it
  long library; // the library's own definition of the same fact
};

#define FACT(name, library)                                                                                  \
  { #name, static_cast < long>(name), static_cast < long>(library) }

const Expected kFacts[] = {
    FACT(UF_VALUE_SIZE, sizeof(double)),
    FACT(UF_VALUE_DAY, uf::kDateTimeDay),
    FACT(UF_VALUE_SECONDS, uf::kDateTimeSeconds),
    FACT(UF_INVALID, dts::kInvalidDayNumber),
    FACT(UF_FIRST_DAY, dts::CheckedYmdToDayNumber(-4713, 1, 1)),
    FACT(UF_LAST_DAY, dts::CheckedYmdToDayNumber(32767, 12, 31)),
    FACT(UF_SECONDS_PER_DAY, dts::HmsToSeconds(23, 59, 59) + 1),
    FACT(UF_HUNDREDTHS_PER_SECOND, dts::SecondsToHundredths(1)),
    FACT(UF_STRING_RESULT_UNITS, uf::kResultTextCapacity),
    FACT(UF_INVOCATION_RESULT_AREA, uf::kInvocationResultArea),
    FACT(UF_INVOCATION_FIRST_ARGUMENT, uf::kInvocationFirstArgument),
    FACT(UF_INVOCATION_SIZE, uf::kInvocationFirstArgument + sizeof(void*)),
    FACT(UF_ARGUMENT_NEXT, uf::kArgumentNext),
    FACT(UF_ARGUMENT_VALUE, uf::kArgumentValue),
    FACT(UF_ARGUMENT_SIZE, uf::kArgumentValue + sizeof(double)),
    FACT(UF_CATALOG_HEADER_WORD, uf::kCatalogHeaderWord),
    FACT(UF_CATALOG_HEADER_WORD_VALUE, uf::kCatalogHeaderWordValue),
    FACT(UF_CATALOG_ENTRIES, uf::kCatalogEntries),
    FACT(UF_CATALOG_HEADER_SIZE, uf::kCatalogHeaderSize),
    FACT(UF_CATALOG_ENTRY_SIZE, uf::kEntrySize),
    FACT(UF_CATALOG_ENTRY_COUNT, uf::kEntryCount),
    FACT(UF_ENTRY_PROTOTYPE, uf::kEntryPrototypeText),
    FACT(UF_ENTRY_TEMPLATE, uf::kEntryTemplateText),
    FACT(UF_ENTRY_DESCRIPTION, uf::kEntryDescriptionText),
    FACT(UF_ENTRY_FUNCTION_INDEX, uf::kEntryFunctionIndex),
    FACT(UF_ERROR_INFO_MESSAGE_INDEX, uf::kErrorInfoMessageIndex),
    FACT(UF_ERROR_INFO_SIZE, uf::kErrorInfoMessageIndex + sizeof(uint16_t)),
    FACT(UFStatusOk, 0),
    FACT(UFStatusArgumentMissing, 6),
    FACT(UFStatusNoMemCalc, 7),
    FACT(UFFunctionCount, uf::kFunctionCount),
};

std::map<std::string, long> ConstantsInC() {
  std::map<std::string, long> constants;
  for (std::size_t i = 0; i < ContractConstantCountInC; ++i) {
    constants[ContractConstantsInC[i].name] = ContractConstantsInC[i].value;
  }
  return constants;
}

// A file of the source tree by the path the build gives, in UTF-8. It is
// opened by that name on every system: the Windows runtime would read a
// narrow path in the ANSI code page.
std::ifstream SourceFile(const char* path) { return std::ifstream(std::filesystem::u8path(path)); }

TEST(HeaderTest, EveryFactEqualsTheLibrarysInCAndInCxx) {
  const std::map<std::string, long> inC = ConstantsInC();
  for (const Expected& fact : kFacts) {
    SCOPED_TRACE(fact.name);
    EXPECT_EQ(fact.header, fact.library);
    ASSERT_EQ(inC.count(fact.name), 1u) << "not in the C table";
    EXPECT_EQ(inC.at(fact.name), fact.library) << "as C compiles the header";
  }
}

// The header's function indexes as its text writes them, "UFName = index,"
// one a line in the UFFunctionIndex enumeration.
std::map<std::string, long> HeaderIndexes() {
  std::ifstream file = SourceFile(DTSTRING_HEADER);
  std::map<std::string, long> indexes;
  bool inEnumeration = false;
  for (std::string line; std::getline(file, line);) {
    inEnumeration = line.rfind("enum UFFunctionIndex {", 0) == 0 || (inEnumeration && line != "};");
    const std::size_t name = line.find("UF");
    const std::size_t equals = line.find(" = ");
    if (inEnumeration && name != std::string::npos && equals != std::string::npos) {
      indexes[line.substr(name, equals - name)] = std::stol(line.substr(equals + 3));
    }
  }
  return indexes;
}

// Each row of the function table has its index in the header, under its
// name and at its place, and the header has no other (kFacts holds
// UFFunctionCount, which counts them, as C and C++ compile it).
TEST(HeaderTest, FunctionIndexesAreTheTablesRows) {
  std::map<std::string, long> indexes = HeaderIndexes();
  for (uint32_t index = 0; index < catalog::kFunctionCount; ++index) {
    const std::string name = std::string("UF") + catalog::kFunctionNames[index];
    const auto found = indexes.find(name);
    EXPECT_TRUE(found != indexes.end() && found->second == static_cast<long>(index))
        << "include/dtstring.h has no index " << name << " = " << index << " for the row of "
        << catalog::kFunctionNames[index];
    if (found != indexes.end()) {
      indexes.erase(found);
    }
  }
  for (const auto& [name, index] : indexes) {
    ADD_FAILURE() << "include/dtstring.h has an index " << name << " = " << index << " that no row has";
  }
}

// The C table and the C++ table name the same constants, so that neither
// misses one the other checks.
TEST(HeaderTest, TheCTableCoversEveryConstant) {
  std::map<std::string, long> expected;
  for (const Expected& fact : kFacts) {
    expected[fact.name] = fact.header;
  }
  EXPECT_EQ(ConstantsInC(), expected);
}

// The playground's host_records.js: every value under a header name, each
// equal to the library's definition.
TEST(HeaderTest, PlaygroundOffsetsEqualTheLibrarys) {
  std::ifstream file = SourceFile(DTSTRING_PLAYGROUND_RECORDS);
  ASSERT_TRUE(file) << DTSTRING_PLAYGROUND_RECORDS;
  std::size_t found = 0;
  // Entries stand one a line: "  UF_NAME: VALUE,".
  for (std::string line; std::getline(file, line);) {
    const std::size_t name = line.find("UF_");
    const std::size_t colon = line.find(": ");
    if (name == std::string::npos || colon == std::string::npos || colon < name) {
      continue;
    }
    const std::string constant = line.substr(name, colon - name);
    SCOPED_TRACE(constant);
    const auto fact =
        std::find_if(std::begin(kFacts), std::end(kFacts),
                     [&constant](const Expected& candidate) { return constant == candidate.name; });
    ASSERT_NE(fact, std::end(kFacts)) << "not a constant of the header";
    EXPECT_EQ(std::stol(line.substr(colon + 2)), fact->library);
    ++found;
  }
  EXPECT_GE(found, 10u) << "host_records.js gives too few offsets";
}

// The header declares exactly the library's exports, the names of its
// version script: each "UF_API ... UF_CALL NAME(" line, in any order.
TEST(HeaderTest, DeclaresExactlyTheExports) {
  std::ifstream file = SourceFile(DTSTRING_HEADER);
  ASSERT_TRUE(file) << DTSTRING_HEADER;
  std::set<std::string> declared;
  for (std::string line; std::getline(file, line);) {
    const std::size_t call = line.find(" UF_CALL ");
    if (line.rfind("UF_API ", 0) == 0 && call != std::string::npos) {
      const std::size_t name = call + std::string(" UF_CALL ").size();
      declared.insert(line.substr(name, line.find('(', name) - name));
    }
  }
  std::set<std::string> exported;
  std::stringstream names(DTSTRING_EXPORTS);
  for (std::string name; std::getline(names, name, ',');) {
    exported.insert(name);
  }
  EXPECT_EQ(declared, exported);
  EXPECT_EQ(exported.size(), 10u);
}

// The header's accessors and the library's own, on one record placed at
// every address modulo 8: each writes the bytes the other reads, and
// nothing around them.
TEST(HeaderTest, AccessorsMatchTheLibrarysAtEveryAddress) {
  for (std::size_t shift = 0; shift < 8; ++shift) {
    SCOPED_TRACE(shift);
    std::array<unsigned char, 64> storage{};
    unsigned char* record = storage.data() + shift;
    const std::array<unsigned char, 64> untouched = storage;

    UFStoreInt32(record, UF_INVOCATION_RESULT_AREA + UF_VALUE_SECONDS, -2);
    EXPECT_EQ(uf::Load<int32_t>(record, uf::kInvocationResultArea + uf::kDateTimeSeconds), -2);
    uf::Store<int32_t>(record, uf::kInvocationResultArea, 2453064);
    EXPECT_EQ(UFLoadInt32(record, UF_INVOCATION_RESULT_AREA + UF_VALUE_DAY), 2453064);

    UFStorePointer(record, UF_INVOCATION_FIRST_ARGUMENT, &storage);
    EXPECT_EQ(uf::Load<const void*>(record, uf::kInvocationFirstArgument), &storage);
    EXPECT_EQ(UFLoadPointer(record, UF_INVOCATION_FIRST_ARGUMENT), &storage);

    UFStoreDouble(record, UF_ARGUMENT_VALUE, -1.5);
    EXPECT_EQ(uf::Load<double>(record, uf::kArgumentValue), -1.5);
    EXPECT_EQ(UFLoadDouble(record, UF_ARGUMENT_VALUE), -1.5);

    UFStoreUInt16(record, UF_ERROR_INFO_MESSAGE_INDEX, 0xBEEF);
    EXPECT_EQ(uf::Load<uint16_t>(record, uf::kErrorInfoMessageIndex), 0xBEEF);
    uf::Store<uint32_t>(record, uf::kEntryFunctionIndex, 0x01020304u);
    EXPECT_EQ(UFLoadUInt32(record, UF_ENTRY_FUNCTION_INDEX), 0x01020304u);
    EXPECT_EQ(UFLoadUInt16(UFCatalogEntry(record, 0), UF_ENTRY_FUNCTION_INDEX), 0x0304u);

    for (std::size_t i = 0; i < storage.size(); ++i) {
      const bool inRecord = i >= shift && i < shift + 40;
      if (!inRecord) {
        EXPECT_EQ(storage[i], untouched[i]) << "byte " << i << " outside the record";
      }
    }
    EXPECT_EQ(UFCatalogEntry(record, 3), record + 3 * uf::kEntrySize);
  }
}

// Each entry point's type as the header gives it is the type of the
// library's definition (the compiler also holds the definitions to the
// header's declarations).
TEST(HeaderTest, PointerTypesFitTheEntryPoints) {
  const UFInitializeFunction initialize = &UFInitialize;
  const UFTerminateFunction terminate = &UFTerminate;
  const UFGetVersionFunction version = &UFGetVersion;
  const UFStartJobFunction startJob = &UFStartJob;
  const UFEndJobFunction endJob = &UFEndJob;
  const UFSetProductLocaleFunction setLocale = &UFSetProductLocale;
  const UF12GetFunctionDefinitionsFunction catalog = &UF12GetFunctionDefinitions;
  const UF12CallFunctionFunction call = &UF12CallFunction;
  const UF12CallMemCalcFunctionFunction memCalc = &UF12CallMemCalcFunction;
  const UF12ErrorRecoveryFunction recovery = &UF12ErrorRecovery;
  EXPECT_EQ(version(), 0x0C00);
  EXPECT_EQ(initialize(), 0);
  const unsigned char* header = catalog();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(UFLoadUInt16(header, UF_CATALOG_HEADER_WORD), UF_CATALOG_HEADER_WORD_VALUE);
  startJob();
  setLocale(1033);
  endJob();
  EXPECT_EQ(call(UFFunctionCount, nullptr), UFStatusArgumentMissing);
  EXPECT_EQ(memCalc(UFDTSToDateW, nullptr), UFStatusNoMemCalc);
  const std::array<unsigned char, UF_ERROR_INFO_SIZE> errorInfo{};
  EXPECT_EQ(recovery(errorInfo.data()), std::u16string_view(u"No Error."));
  EXPECT_EQ(terminate(), 0);
}

} // namespace
