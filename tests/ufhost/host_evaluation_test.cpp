// ufhost's evaluation against the built library: the records it lays out,
// the catalog it reads, and formulas with the lines it prints for them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog_functions.h"
#include "evaluator.h"
#include "formula.h"
#include "host_records.h"
#include "loaded_library.h"
#include "value_format.h"

namespace {

// The offsets stand here as numbers, so that a wrong constant of the
// host's own layout shows.
using host_layout::LoadAt;
using host_layout::StoreAt;

// Sets only the type and the field that goes with it; the other fields keep their defaults.
Value StringValue(const std::u16string& text) {
  Value value;
  value.type = ValueType::String;
  value.text = text;
  return value;
}

// The invocation holds the result area at offset 2 and the first node's address at 30; a node
// holds the next node's address at 2 and its value at 16. Addresses at 2 and 30 are not aligned
// for a pointer, so the fields are read through LoadAt and not through a cast pointer.
TEST(HostRecords, InvocationLinksItsArgumentNodesAtTheirOffsets) {
  Value dateTime;
  dateTime.type = ValueType::DateTime;
  dateTime.day = 2453064;
  dateTime.seconds = -1;
  // One argument of each value shape: a String node holds the address of its text at 16, a
  // DateTime node two 32-bit integers at 16 and 20. The -1 seconds must arrive unchanged.
  Invocation invocation({StringValue(u"2004/02/29"), dateTime}, ValueType::String);
  const void* record = invocation.Record();
  const auto* first = LoadAt<const unsigned char*>(record, 30);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(std::u16string(LoadAt<const char16_t*>(first, 16)), u"2004/02/29");
  const auto* second = LoadAt<const unsigned char*>(first, 2);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(LoadAt<int32_t>(second, 16), 2453064);
  EXPECT_EQ(LoadAt<int32_t>(second, 20), -1);
  // A null link ends the argument list.
  EXPECT_EQ(LoadAt<const void*>(second, 2), nullptr);

  // The String result goes into the host's buffer of 511 units, read no
  // further than that even without a terminator.
  auto* output = LoadAt<char16_t*>(record, 2);
  ASSERT_NE(output, nullptr);
  // Overwrites all 511 units, so that no terminator is left and only the length limit can stop the
  // reading.
  std::fill(output, output + kStringResultUnits, u'x');
  EXPECT_EQ(invocation.Result().text, std::u16string(kStringResultUnits, u'x'));

  // Without arguments the invocation's own link is null.
  Invocation empty({}, ValueType::Date);
  EXPECT_EQ(LoadAt<const void*>(empty.Record(), 30), nullptr);
}

TEST(HostRecords, ReadsCatalogEntriesUpToTheFirstWithoutPrototype) {
  EXPECT_TRUE(ReadCatalog(nullptr).empty());
  // Ten bytes reach just to the end of an 8-byte address at offset 2, where the header keeps its
  // entry array.
  unsigned char header[10] = {};
  EXPECT_TRUE(ReadCatalog(header).empty()); // no entry array

  static const char16_t kPrototype[] = u"Date First (String)";
  static const char16_t kDescription[] = u"\tdescribed";
  // Three entries of 44 bytes, each with its prototype's address at 0, its description's at 16 and
  // its function index at 32. The third stays all zero, and its null prototype is what ends the
  // catalog after two.
  std::vector<unsigned char> entries(3 * 44, 0);
  StoreAt(entries.data(), 0, kPrototype);
  StoreAt(entries.data(), 32, uint32_t{5}); // no template, no description
  StoreAt(entries.data(), 44, kPrototype);
  StoreAt(entries.data(), 44 + 16, kDescription);
  StoreAt(entries.data(), 44 + 32, uint32_t{9});
  StoreAt(header, 2, entries.data());
  const std::vector<CatalogEntry> catalog = ReadCatalog(header);
  ASSERT_EQ(catalog.size(), 2u);
  EXPECT_EQ(catalog[0].functionIndex, 5u);
  EXPECT_FALSE(catalog[0].templateText);
  EXPECT_EQ(catalog[1].functionIndex, 9u);
  EXPECT_EQ(catalog[1].description, u"\tdescribed");
  // A null template or description is listed as (none). The description's leading tab, still there
  // in the entry above, is dropped in the listing.
  EXPECT_EQ(FormatCatalog(catalog), "5  Date First (String)\n"
                                    "   template:    (none)\n"
                                    "   description: (none)\n"
                                    "9  Date First (String)\n"
                                    "   template:    (none)\n"
                                    "   description: described\n");
}

TEST(HostSignatures, ReadsPrototypes) {
  // Type names are matched without regard to case, as dateTime shows. An unknown type still leaves
  // the name readable, and a prototype that cannot be split at all serves as the name itself.
  const struct {
    const char16_t* prototype;
    const char* name;
    ValueType result;
    std::vector<ValueType> parameters;
    const char* problem;
  } kCases[] = {
      {u"Date DTSToDateW (String)", "DTSToDateW", ValueType::Date, {ValueType::String}, ""},
      {u"Number DateTimeToSeconds (dateTime)",
       "DateTimeToSeconds",
       ValueType::Number,
       {ValueType::DateTime},
       ""},
      {u"Time Two (Date, Number)", "Two", ValueType::Time, {ValueType::Date, ValueType::Number}, ""},
      {u"String None ()", "None", ValueType::String, {}, ""},
      {u"Currency Pay (String)", "Pay", ValueType::Number, {}, "unknown result type 'Currency'"},
      {u"Date Odd (Blob)", "Odd", ValueType::Date, {}, "unknown parameter type 'Blob'"},
      {u"Broken", "Broken", ValueType::Number, {}, "unreadable prototype 'Broken'"},
  };
  for (const auto& c : kCases) {
    CatalogEntry entry;
    entry.prototype = c.prototype;
    const FunctionSignature signature = ReadSignature(entry);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(signature.name, c.name);
    EXPECT_EQ(signature.problem, c.problem);
    // With a problem reported, the result and parameters in the table are only fillers and are not
    // compared.
    if (signature.problem.empty()) {
      EXPECT_EQ(signature.result, c.result);
      EXPECT_EQ(signature.parameters, c.parameters);
    }
  }
}

// All tests of this suite share one loaded library, which is loaded before the first of them and
// released after the last.
class HostEvaluation : public testing::Test {
protected:
  static void SetUpTestSuite() { loaded_ = new LoadedLibrary; }
  static void TearDownTestSuite() {
    delete loaded_;
    loaded_ = nullptr;
  }
  // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test evaluates a
  // formula with a library that failed to load.
  void SetUp() override { ASSERT_TRUE(loaded_->Loaded()); }

  // Parses, evaluates and formats in one go; a FormulaError from any of these steps passes through
  // to the caller.
  static std::string Line(const std::string& formula) {
    return FormatOutcome(loaded_->MakeEvaluator().Evaluate(ParseFormula(formula)));
  }
  // Runs the whole evaluation, so it reports refusals by the evaluator as well as by the parser.
  static std::string ErrorOf(const std::string& formula) {
    try {
      Line(formula);
      return "";
    } catch (const FormulaError& error) {
      return error.what();
    }
  }

  static LoadedLibrary* loaded_;
};
LoadedLibrary* HostEvaluation::loaded_ = nullptr;

// The listing names each function of the table at its index, with its
// prototype and its template (all ASCII).
TEST_F(HostEvaluation, CatalogListsEveryFunction) {
  const std::vector<CatalogEntry>& catalog = loaded_->Catalog();
  ASSERT_EQ(catalog.size(), catalog::kFunctionCount);
  const std::string listing = FormatCatalog(catalog);
  for (uint32_t index = 0; index < catalog::kFunctionCount; ++index) {
    const std::u16string_view prototype = catalog::kPrototypes[index];
    const std::u16string_view pattern = catalog::kTemplates[index];
    // Copying unit by unit into a narrow string keeps the text intact only because it is ASCII.
    // Descriptions are not compared.
    const std::string entry = std::to_string(index) + "  " + std::string(prototype.begin(), prototype.end()) +
                              "\n   template:    " + std::string(pattern.begin(), pattern.end()) + "\n";
    EXPECT_NE(listing.find(entry), std::string::npos) << entry;
  }
}

// Number results print in hundredths: 13:45:07 is 13 × 3600 + 45 × 60 + 7 = 49507 seconds, printed
// as 4950700. In -1:45:07 the sign belongs to the hours alone, so -3600 + 2700 + 7 = -893 seconds
// prints as -89300.
TEST_F(HostEvaluation, PrintsResultsByType) {
  // Some rows mark edges. Day 13689324 is the last valid one. 1582/10/10 lies in the calendar gap
  // and counts on from 4 October, day 2299159, by six days to 2299165, which prints as 20 October.
  // Date and time are judged apart, so 24:00:00 spoils only the time. A lone surrogate has no
  // UTF-8 form and is printed as an escape.
  const struct {
    const char* formula;
    const char* line;
  } kCases[] = {
      {"DateTimeToSeconds(DateTime(2453064, 49507))", "4950700"},
      {"DateTimeToSeconds(DateTime(2004, 2, 29, 23, 59, 59))", "8639900"},
      {R"(DTSToDateTimeW("2004/02/29 13:45:07"))", "2004-02-29 (day 2453064), 13:45:07 (49507 s)"},
      {"DateTimeToDate(DateTime(2004, 2, 29, 13, 45, 7))", "2004-02-29 (day 2453064)"},
      {"DateTimeToTime(DateTime(2004, 2, 29))", "00:00:00 (0 s)"},
      {"DateTimeToDate(DateTime(-4713, 1, 1))", "-4713-01-01 (day 0)"},
      {"DateTimeToDate(DateTime(13689324, 0))", "32767-12-31 (day 13689324)"},
      {"DateTimeToDate(DateTime(13689325, 0))", "invalid date (13689325)"},
      {"DateTimeToDate(DateTime(-1, -1))", "invalid date (-1)"},
      {"DateTimeToTime(DateTime(-1, -1))", "invalid time (-1)"},
      {R"(DTSToDateW("1582/10/10"))", "1582-10-20 (day 2299165)"},
      {R"(DTSToDateW("1582/10/04"))", "1582-10-04 (day 2299159)"},
      {R"(DTSToDateW("0000/02/29"))", "-0001-03-01 (day 1721117)"},
      {R"(DTSToDateW("0200/1/1"))", "0200-01-01 (day 1794107)"},
      {R"(DTSToDateW("2004/13/01"))", "invalid date (-1)"},
      {R"(DTSToDateTimeW("2004/02/29 24:00:00"))", "2004-02-29 (day 2453064), invalid time (-1)"},
      {R"(DTSToTimeFieldW("2004/02/29 13:45:07"))", "13:45:07 (49507 s)"},
      {R"(DTSToSecondsW("2004/02/29 13:45:07.25"))", "4950725"},
      {R"(DTSToSecondsW("2004/02/29 -1:45:07"))", "-89300"},
      {R"(DTSToTimeStringW("2004/02/29 13:45:07.25"))", R"("13:45:07.25")"},
      {R"(DTSToTimeStringW("2004/02/29 \"\\\t\u0001\u00e4\uD83D\uDE00\uDC00"))",
       "\"\\\"\\\\\\t\\u0001\xC3\xA4\xF0\x9F\x98\x80\\uDC00\""},
      {R"(dtstodatew("2004/02/29"))", "2004-02-29 (day 2453064)"},
      {R"(DateTimeToSeconds(DTSToDateTimeW("2004/02/29 01:01:01")))", "366100"},
      {R"(DateTime(DTSToDateW("2004/02/29"), DTSToTimeFieldW("2004/02/29 13:45:07")))",
       "2004-02-29 (day 2453064), 13:45:07 (49507 s)"},
      {"DTSToDateW()", "UFStatusArgumentMissing"},
      {"DateTimeToSeconds()", "UFStatusArgumentMissing"},
      {R"("a string")", R"("a string")"},
      {"-12", "-12"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.formula);
    // A missing argument in the outermost call is no error here: the status name is the printed
    // line. The same status from a nested call is refused with a FormulaError, as
    // RefusesCallsItCannotMake checks.
    EXPECT_EQ(ErrorOf(c.formula), "");
    if (ErrorOf(c.formula).empty()) {
      EXPECT_EQ(Line(c.formula), c.line);
    }
  }
}

// The host hands a String result 511 units: a long time part comes back cut
// to 510 units and its terminator.
TEST_F(HostEvaluation, StringResultFillsTheHostBuffer) {
  const std::string tail(600, '7');
  // The expected line is 512 characters long: the 510 digits kept and the quotes that the
  // formatting puts around a String.
  EXPECT_EQ(Line(R"(DTSToTimeStringW("2004/02/29 )" + tail + "\")"), "\"" + tail.substr(0, 510) + "\"");
}

// The catalog's functions in its order, then the host's own DateTime.
std::string KnownFunctions() {
  // Built from the catalog table, so the expected message follows it when functions are added or
  // reordered.
  std::string known;
  for (const char* name : catalog::kFunctionNames) {
    known += std::string(name) + ", ";
  }
  return known + "DateTime";
}

// Argument types must match exactly: a Date is not widened to a DateTime. The host's own DateTime
// goes by the number of arguments, taking two, three or six, and refuses a String in any place
// tried here. Year -4714 lies just before the earliest year that PrintsResultsByType accepts,
// -4713.
TEST_F(HostEvaluation, RefusesCallsItCannotMake) {
  const struct {
    const char* formula;
    std::string error;
  } kCases[] = {
      {"Nowhere(1)", "unknown function 'Nowhere'; known: " + KnownFunctions()},
      {"DTSToDateW(1)", "DTSToDateW: argument 1 must be a String, not a Number"},
      {"DateTimeToDate(\"2004/02/29\")", "DateTimeToDate: argument 1 must be a DateTime, not a String"},
      {R"(DTSToDateW("a", "b"))", "DTSToDateW: takes 1 argument (String), got 2"},
      {"DateTimeToDate(DTSToDateW(\"2004/02/29\"))", "argument 1 must be a DateTime, not a Date"},
      {"DateTimeToDate(DTSToDateTimeW())", "DateTimeToDate: argument 1: DTSToDateTimeW answered "
                                           "UFStatusArgumentMissing"},
      {"DateTime(2004, 2, 30)", "DateTime: no such date: year 2004, month 2, day 30"},
      {"DateTime(-4714, 12, 31)", "DateTime: no such date"},
      {"DateTime(2004, 2, 29, 24, 0, 0)", "DateTime: no such time of day: 24 h 0 min 0 s"},
      {"DateTime(1)", "DateTime: takes (day, seconds), (year, month, day) or (year, month, day, hours, "
                      "minutes, seconds); got 1 argument"},
      {"DateTime(2004, 2, 29, 1)", "got 4 arguments"},
      {R"(DateTime("2004", 1))", "DateTime: argument 1 must be an integer"},
      {R"(DateTime(2453064, DTSToTimeStringW("2004/02/29 1")))", "DateTime: argument 2 must be an integer"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.formula);
    EXPECT_NE(ErrorOf(c.formula).find(c.error), std::string::npos) << ErrorOf(c.formula);
  }
}

} // namespace
