// What include/dtstring.h tells a host, held to the built library: one row
// for each statement of the header, run through the library's exports on
// records built with the header's own offsets and accessors, as a host
// written from the header alone builds them. The calls' records start at
// an odd address and every byte of them starts out holding a pattern;
// texts and the output buffer lie in heap blocks of their exact size.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "expected_lines.h"
#include "hosted_library.h"
#include "include/dtstring.h"

namespace {

// ---- Calls ----------------------------------------------------------------

enum class Argument { kText, kNullText, kDateTime, kNone, kNoInvocation };

// Any index the header's function indexes give, or every catalog entry.
constexpr uint32_t kEveryFunction = UINT32_MAX;
// A String result's output buffer, where the host gives one.
enum class Output { kBuffer, kNullBuffer };

// One call and what the header says it gives: its status and, under
// UFStatusOk, the result as "KIND VALUE", read by the kind that the
// entry's prototype names (a String result in quotes, a DateTime as day
// and seconds).
struct CallClaim {
  const char* claim;
  // kEveryFunction makes the test repeat the row for each index below UFFunctionCount. That value
  // is UINT32_MAX itself, so the row for the largest unknown index has to use UINT32_MAX - 1.
  uint32_t index;
  Argument argument;
  const char16_t* text;
  // Day and seconds reach the argument node only in a kDateTime row; the other rows leave them 0.
  int32_t day;
  int32_t seconds;
  Output output;
  UFStatus status;
  // Compared only under UFStatusOk, so the rows made by Missing leave it empty.
  const char* result;
};

CallClaim Text(const char* claim, uint32_t index, const char16_t* text, const char* result) {
  return {claim, index, Argument::kText, text, 0, 0, Output::kBuffer, UFStatusOk, result};
}
CallClaim DateTime(const char* claim, uint32_t index, int32_t day, int32_t seconds, const char* result) {
  return {claim, index, Argument::kDateTime, nullptr, day, seconds, Output::kBuffer, UFStatusOk, result};
}
CallClaim NullText(const char* claim, uint32_t index, const char* result) {
  return {claim, index, Argument::kNullText, nullptr, 0, 0, Output::kBuffer, UFStatusOk, result};
}
// The row still carries a valid text, so the one thing its claim names as missing is the only
// reason for the call to be refused.
CallClaim Missing(const char* claim, uint32_t index, Argument argument, Output output = Output::kBuffer) {
  return {claim, index, argument, u"2004/02/29 13:45:07", 0, 0, output, UFStatusArgumentMissing, ""};
}

// The numbers can be followed by hand. 13:45:07 is 13 * 3600 + 45 * 60 + 7 = 49507 seconds, or
// 4950700 hundredths. The unvalidated 24:00:00.50 is 86400 * 100 + 50 = 8640050. Julian 5 October
// and Gregorian 15 October 1582 share the number 2299160, so 10 October, five days on, gives
// 2299165 as 20 October does.
const CallClaim kCallClaims[] = {
    Text("1 January 2000 is 2451544", UFDTSToDateW, u"2000/01/01", "Date 2451544"),
    Text("dates up to 14 October 1582 are Julian", UFDTSToDateW, u"1582/10/14", "Date 2299169"),
    Text("1582/10/10 gives 2299165, the number of 20 October", UFDTSToDateTimeW, u"1582/10/10 00:00:00",
         "DateTime 2299165 0"),
    Text("the ten days are valid Julian dates: 5 October", UFDTSToDateW, u"1582/10/05", "Date 2299160"),
    Text("4 October 1582 is 2299159", UFDTSToDateW, u"1582/10/04", "Date 2299159"),
    Text("dates from 15 October 1582 are Gregorian", UFDTSToDateTimeW, u"1582/10/15 00:00:00",
         "DateTime 2299160 0"),
    Text("the year 0 counts as the year -1", UFDTSToDateW, u"0000/01/01", "Date 1721058"),
    Text("the year -1", UFDTSToDateW, u"-001/01/01", "Date 1721058"),
    Text("a month outside 1 to 12 gives the day -1", UFDTSToDateW, u"2004/13/01", "Date -1"),
    Text("a day outside its month gives the day -1, the seconds on their own", UFDTSToDateTimeW,
         u"2004/02/30 13:45:07", "DateTime -1 49507"),
    Text("hours outside 0 to 23 give the seconds -1, the day on its own", UFDTSToDateTimeW,
         u"2004/02/29 24:00:00", "DateTime 2453064 -1"),
    Text("minutes outside 0 to 59 give the seconds -1", UFDTSToTimeFieldW, u"2004/02/29 13:60:00", "Time -1"),
    Text("seconds outside 0 to 59 give the seconds -1", UFDTSToTimeFieldW, u"2004/02/29 13:45:60", "Time -1"),
    Text("seconds of the day run to 86399", UFDTSToTimeFieldW, u"2004/02/29 23:59:59", "Time 86399"),
    DateTime("DateTimeToDate passes -1 through", UFDateTimeToDate, -1, -1, "Date -1"),
    DateTime("DateTimeToTime passes -1 through", UFDateTimeToTime, -1, -1, "Time -1"),
    DateTime("DateTimeToSeconds: -1 gives -100", UFDateTimeToSeconds, 2453064, -1, "Number -100"),
    DateTime("numbers count hundredths of a second: 13:45:07 is 4950700", UFDateTimeToSeconds, 2453064, 49507,
             "Number 4950700"),
    Text("DTSToSecondsW validates nothing", UFDTSToSecondsW, u"2004/02/29 24:00:00.50", "Number 8640050"),
    Text("DTSToTimeStringW validates nothing", UFDTSToTimeStringW, u"2004/02/29 99:99:99",
         "String \"99:99:99\""),
    NullText("a null text: DTSToDateW gives 1721423", UFDTSToDateW, "Date 1721423"),
    NullText("a null text: DTSToTimeStringW gives the empty text", UFDTSToTimeStringW, "String \"\""),
    NullText("a null text: DTSToSecondsW gives 0", UFDTSToSecondsW, "Number 0"),
    NullText("a null text: DTSToDateTimeW gives the day -1 and the seconds 0", UFDTSToDateTimeW,
             "DateTime -1 0"),
    NullText("a null text: DTSToTimeFieldW gives 0", UFDTSToTimeFieldW, "Time 0"),
    Text("a text shorter than the layout reads from its terminator on", UFDTSToDateTimeW, u"2004/02/29",
         "DateTime 2453064 0"),
    Missing("6: the invocation has no first argument node", kEveryFunction, Argument::kNone),
    Missing("6: a String result and a null output buffer pointer", UFDTSToTimeStringW, Argument::kText,
            Output::kNullBuffer),
    Missing("6: the invocation pointer is null", kEveryFunction, Argument::kNoInvocation),
    Missing("6: the index names no catalog entry", UFFunctionCount, Argument::kText),
    Missing("6: the index names no catalog entry, the largest", UINT32_MAX - 1, Argument::kText),
};

// The records are placed at odd addresses inside a patterned arena.
constexpr std::size_t kShift = 3;
// Not zero, so that a stray write of zeros into the records shows up as a change.
constexpr unsigned char kPattern = 0xA5;

// Copies up to the terminator. A null pointer gives the empty string, which KindOf relies on at
// the catalog's terminator entry and Check relies on for rows without a text. Callers that must
// tell null from empty compare the pointer itself.
std::u16string Units(const UFChar16* text) {
  std::u16string units;
  for (; text != nullptr && *text != 0; ++text) {
    units += *text;
  }
  return units;
}

// Narrows a text for comparison with the table's plain strings. Each unit from 0x80 up becomes one
// '?', so the length is kept but different such units look the same.
std::string Ascii(std::u16string_view text) {
  std::string ascii;
  for (char16_t unit : text) {
    ascii += unit < 0x80 ? static_cast<char>(unit) : '?';
  }
  return ascii;
}

// The result area as "KIND VALUE", by the entry's result kind.
std::string ReadResult(const std::string& kind, const unsigned char* invocation, const char16_t* output) {
  // The result area is a field inside the invocation, so each load below adds the value's own
  // offset to this one.
  const std::size_t area = UF_INVOCATION_RESULT_AREA;
  if (kind == "Date" || kind == "Time") {
    // A lone Time is read at the day's offset too. Only a DateTime has its seconds at
    // UF_VALUE_SECONDS.
    return kind + " " + std::to_string(UFLoadInt32(invocation, area + UF_VALUE_DAY));
  }
  if (kind == "DateTime") {
    return kind + " " + std::to_string(UFLoadInt32(invocation, area + UF_VALUE_DAY)) + " " +
           std::to_string(UFLoadInt32(invocation, area + UF_VALUE_SECONDS));
  }
  if (kind == "Number") {
    const double value = UFLoadDouble(invocation, area);
    // A whole number is printed without decimals, so 4950700.0 matches "Number 4950700". A
    // fraction would print with the six decimals of std::to_string and so fail to match a whole
    // claim.
    return value == std::floor(value) ? kind + " " + std::to_string(static_cast<long long>(value))
                                      : kind + " " + std::to_string(value);
  }
  // What remains is read from the output buffer that Check supplied, not through the address in
  // the result area. That address is compared separately.
  return kind + " \"" + Ascii(Units(output)) + "\"";
}

// Holds a started library for the tests that call functions. Check looks up the result kind in the
// catalog, builds the records, makes the call and compares both the result and every byte around
// it.
class HeaderClaimsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so no entry point is
    // called through a library that did not load.
    ASSERT_TRUE(library_.Loaded());
    ASSERT_EQ(library_->initialize(), 0);
    // The array belongs to the library and is released by UFTerminate, so tests of this fixture
    // must not stop the library while they still use entries_.
    entries_ = static_cast<const unsigned char*>(
        UFLoadPointer(library_->getFunctionDefinitions(), UF_CATALOG_ENTRIES));
  }

  // The result kind of the function at `index`: the first word of its
  // entry's prototype.
  std::string KindOf(uint32_t index) const {
    // The loop has no bound of its own: it ends at the terminator entry, whose null prototype
    // reads as empty. An index that no entry carries therefore gives an empty kind. For a match,
    // "Date DTSToDateW (String)" is cut at its first space to "Date".
    for (std::size_t position = 0;; ++position) {
      const unsigned char* entry = UFCatalogEntry(entries_, position);
      const std::u16string prototype =
          Units(static_cast<const UFChar16*>(UFLoadPointer(entry, UF_ENTRY_PROTOTYPE)));
      if (prototype.empty() || UFLoadUInt32(entry, UF_ENTRY_FUNCTION_INDEX) == index) {
        return Ascii(prototype.substr(0, prototype.find(u' ')));
      }
    }
  }

  // Makes one call on newly built records. The whole arena is copied just before the call, so
  // afterwards any byte that differs and lies outside the permitted part of the result area is a
  // failure. `index` is passed apart from the claim because a kEveryFunction row is run once for
  // each function.
  void Check(const CallClaim& claim, uint32_t index) {
    // The invocation starts 3 bytes into the vector's aligned storage, which makes its address
    // odd. After it come 8 + 3 patterned bytes, so that a write past its end lands in bytes that
    // are compared. The node then ends on the arena's last byte.
    std::vector<unsigned char> arena(kShift + UF_INVOCATION_SIZE + 8 + kShift + UF_ARGUMENT_SIZE, kPattern);
    unsigned char* invocation = arena.data() + kShift;
    unsigned char* node = invocation + UF_INVOCATION_SIZE + 8 + kShift;
    // The block has exactly the text's units and its terminator, so a read beyond them leaves the
    // allocation. For a row without a text it is a single terminator.
    const auto text = std::make_unique<char16_t[]>(Units(claim.text).size() + 1);
    std::copy_n(claim.text == nullptr ? u"" : claim.text, Units(claim.text).size() + 1, text.get());
    const auto output = std::make_unique<char16_t[]>(UF_STRING_RESULT_UNITS);
    // A refused call must leave this filling whole. It also means that a String result has to
    // bring its own terminator.
    std::fill_n(output.get(), UF_STRING_RESULT_UNITS, u'#');

    const std::string kind = KindOf(index);
    if (kind == "String") {
      // Only a String function gets an address in its result area. For the other kinds the area
      // keeps the pattern until the call writes its result.
      UFStorePointer(invocation, UF_INVOCATION_RESULT_AREA,
                     claim.output == Output::kBuffer ? output.get() : nullptr);
    }
    UFStorePointer(invocation, UF_INVOCATION_FIRST_ARGUMENT,
                   claim.argument == Argument::kNone ? nullptr : node);
    // Ends the argument list after one node. Left alone, the link would hold the pattern bytes as
    // an address.
    UFStorePointer(node, UF_ARGUMENT_NEXT, nullptr);
    if (claim.argument == Argument::kDateTime) {
      UFStoreInt32(node, UF_ARGUMENT_VALUE + UF_VALUE_DAY, claim.day);
      UFStoreInt32(node, UF_ARGUMENT_VALUE + UF_VALUE_SECONDS, claim.seconds);
    } else {
      // Rows without a node or an invocation come through here as well. Their records are
      // complete, but the call is not given the way to them.
      UFStorePointer(node, UF_ARGUMENT_VALUE, claim.argument == Argument::kNullText ? nullptr : text.get());
    }
    // Taken after the last store and before the call, so that the host's own writes do not count
    // as changes.
    const std::vector<unsigned char> before = arena;
    const std::u16string textBefore(text.get());

    void* passed = claim.argument == Argument::kNoInvocation ? nullptr : invocation;
    EXPECT_EQ(library_->callFunction(index, passed), claim.status);
    EXPECT_EQ(std::u16string(text.get()), textBefore) << "the library only reads an argument's text";
    if (claim.status != UFStatusOk) {
      EXPECT_EQ(arena, before) << "nothing was written";
      // The buffer is compared over its full length, not up to a terminator, so a single written
      // unit would show.
      EXPECT_EQ(std::u16string_view(output.get(), UF_STRING_RESULT_UNITS),
                std::u16string(UF_STRING_RESULT_UNITS, u'#'));
      return;
    }
    EXPECT_EQ(ReadResult(kind, invocation, output.get()), claim.result);
    // Only the result area changes, and of it a Date or a Time writes
    // bytes 0-3 and a String none: the address stays.
    const std::size_t written = kind == "String" ? 0 : kind == "Date" || kind == "Time" ? 4 : UF_VALUE_SIZE;
    // For a DateTime or a Number the whole value may change, so its UF_VALUE_SIZE bytes are
    // skipped here; ReadResult has already checked them.
    for (std::size_t i = 0; i < arena.size(); ++i) {
      // The position is relative to the invocation. For the 3 bytes in front of it the unsigned
      // subtraction wraps to a huge number, which is why i >= kShift is asked first.
      const std::size_t at = i - kShift;
      const bool inResult =
          i >= kShift && at >= UF_INVOCATION_RESULT_AREA && at < UF_INVOCATION_RESULT_AREA + written;
      if (!inResult) {
        EXPECT_EQ(arena[i], before[i]) << "byte " << at << " of the records";
      }
    }
  }

  HostedLibrary library_;
  const unsigned char* entries_ = nullptr;
};

TEST_F(HeaderClaimsTest, EveryCallGivesWhatTheHeaderSays) {
  for (const CallClaim& claim : kCallClaims) {
    SCOPED_TRACE(claim.claim);
    if (claim.index != kEveryFunction) {
      Check(claim, claim.index);
      continue;
    }
    // Missing arguments are claimed for the whole catalog, so the row runs for each index. The
    // second trace names the function that failed.
    for (uint32_t index = 0; index < UFFunctionCount; ++index) {
      SCOPED_TRACE(index);
      Check(claim, index);
    }
  }
}

// The longest String result: at most UF_STRING_RESULT_UNITS units with the
// terminator, in an output buffer of exactly that many.
TEST_F(HeaderClaimsTest, StringResultFitsItsBuffer) {
  // The date and the space take 11 units, and the result starts after them. The 600 sevens must
  // outnumber the buffer's units, or the text would not be cut and the expected length would be
  // wrong.
  const std::u16string text = u"2004/02/29 " + std::u16string(600, u'7');
  const auto output = std::make_unique<char16_t[]>(UF_STRING_RESULT_UNITS);
  // The zeroed records already hold a null link to the next node, so only the three pointers in
  // use are stored.
  unsigned char invocation[UF_INVOCATION_SIZE] = {0};
  unsigned char node[UF_ARGUMENT_SIZE] = {0};
  UFStorePointer(invocation, UF_INVOCATION_RESULT_AREA, output.get());
  UFStorePointer(invocation, UF_INVOCATION_FIRST_ARGUMENT, node);
  UFStorePointer(node, UF_ARGUMENT_VALUE, text.c_str());
  ASSERT_EQ(library_->callFunction(UFDTSToTimeStringW, invocation), UFStatusOk);
  EXPECT_EQ(std::u16string(output.get()), std::u16string(UF_STRING_RESULT_UNITS - 1, u'7'));
  EXPECT_EQ(UFLoadPointer(invocation, UF_INVOCATION_RESULT_AREA), output.get());
}

// ---- The library's state: each claim on a freshly loaded library ----------

using Library = UserFunctionLibrary;

// Reads the address from the header at each use, because the array behind it can be replaced
// between two requests. The header must not be null.
const unsigned char* EntriesOf(const unsigned char* header) {
  return static_cast<const unsigned char*>(UFLoadPointer(header, UF_CATALOG_ENTRIES));
}
// Returns the library's own pointer, so that the checks can compare addresses as well as texts.
const UFChar16* EntryText(const unsigned char* header, std::size_t position, std::size_t field) {
  return static_cast<const UFChar16*>(UFLoadPointer(UFCatalogEntry(EntriesOf(header), position), field));
}
std::u16string Description(const unsigned char* header, std::size_t position) {
  return Units(EntryText(header, position, UF_ENTRY_DESCRIPTION));
}
// The error record lives only for this call, but the text returned is used after it. Index 0 is
// "No Error." and index n is the description line of catalog position n - 1.
const UFChar16* Message(const Library& library, uint16_t index) {
  unsigned char info[UF_ERROR_INFO_SIZE] = {0xFF, 0xFF, 0, 0};
  UFStoreUInt16(info, UF_ERROR_INFO_MESSAGE_INDEX, index);
  return library.errorRecovery(info);
}
// Whether every entry carries `lines` as its description.
bool DescriptionsAre(const unsigned char* header, const DescriptionLines& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (Description(header, i) != lines[i]) {
      return false;
    }
  }
  return true;
}
bool DescriptionsEmpty(const unsigned char* header) { return DescriptionsAre(header, DescriptionLines{}); }

void InitializeAndTerminateAlwaysReturn0(const Library& library) {
  EXPECT_EQ(library.terminate(), 0) << "never started";
  EXPECT_EQ(library.initialize(), 0);
  EXPECT_EQ(library.initialize(), 0) << "started already";
  EXPECT_EQ(library.terminate(), 0);
  EXPECT_EQ(library.terminate(), 0) << "stopped already";
}

void SomeEntryPointsWorkInEveryState(const Library& library) {
  // Makes one complete call on zeroed records and returns the day. A refused call gives
  // UF_INVALID, which cannot equal the day expected below.
  const auto dateOf = [&library] {
    const char16_t text[] = u"2004/02/29";
    unsigned char invocation[UF_INVOCATION_SIZE] = {0};
    unsigned char node[UF_ARGUMENT_SIZE] = {0};
    UFStorePointer(invocation, UF_INVOCATION_FIRST_ARGUMENT, node);
    UFStorePointer(node, UF_ARGUMENT_VALUE, text);
    return library.callFunction(UFDTSToDateW, invocation) == UFStatusOk
               ? UFLoadInt32(invocation, UF_INVOCATION_RESULT_AREA)
               : UF_INVALID;
  };
  for (int state = 0; state < 3; ++state) {
    SCOPED_TRACE(state == 0 ? "loaded" : state == 1 ? "started" : "stopped");
    EXPECT_EQ(library.getVersion(), 0x0C00);
    library.startJob();
    EXPECT_EQ(dateOf(), 2453064);
    library.endJob();
    // Moves to the next state: the first pass starts the library and the second stops it. The
    // third stops it once more, which must also return 0.
    EXPECT_EQ(state == 0 ? library.initialize() : library.terminate(), 0);
  }
}

void MemCalcAnswers7ForEveryIndex(const Library& library) {
  EXPECT_EQ(library.initialize(), 0);
  // With eight functions, the indexes 0, 1 and 7 name catalog entries, while 8, 9 and UINT32_MAX
  // name none. The answer must be the same for both groups, even with a null record.
  for (uint32_t index : {0u, 1u, 7u, 8u, 9u, UINT32_MAX}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(library.callMemCalcFunction(index, nullptr), UFStatusNoMemCalc);
  }
}

// The header's 10 bytes stay at one address; after UFTerminate they keep
// 10 and the released array's address until the next build.
void CatalogHeaderFields(const Library& library) {
  EXPECT_EQ(library.initialize(), 0);
  const unsigned char* header = library.getFunctionDefinitions();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(UFLoadUInt16(header, UF_CATALOG_HEADER_WORD), UF_CATALOG_HEADER_WORD_VALUE);
  const void* entries = UFLoadPointer(header, UF_CATALOG_ENTRIES);
  ASSERT_NE(entries, nullptr);
  EXPECT_EQ(library.getFunctionDefinitions(), header) << "asked again: the same catalog";
  EXPECT_EQ(UFLoadPointer(header, UF_CATALOG_ENTRIES), entries);
  EXPECT_EQ(library.terminate(), 0);
  EXPECT_EQ(UFLoadUInt16(header, UF_CATALOG_HEADER_WORD), UF_CATALOG_HEADER_WORD_VALUE);
  // The address now belongs to a released array, so it is compared but not followed. Entry 0 is
  // read only after the next request has built a new one.
  EXPECT_EQ(UFLoadPointer(header, UF_CATALOG_ENTRIES), entries);
  EXPECT_EQ(library.getFunctionDefinitions(), header) << "a new catalog, the same header";
  EXPECT_EQ(Units(EntryText(header, 0, UF_ENTRY_PROTOTYPE)), u"Date DTSToDateW (String)");
}

// Each entry: "KIND NAME (ARGUMENT)", "NAME (!)", its position as its
// index, the reserved text null and the words after the index 0; then the
// terminator's null prototype.
void CatalogEntryFields(const Library& library) {
  EXPECT_EQ(library.initialize(), 0);
  const unsigned char* entries = EntriesOf(library.getFunctionDefinitions());
  // UF_CATALOG_ENTRY_COUNT includes the terminator, so the functions stop one short of it.
  for (std::size_t position = 0; position < UF_CATALOG_ENTRY_COUNT - 1; ++position) {
    SCOPED_TRACE(position);
    const unsigned char* entry = UFCatalogEntry(entries, position);
    const std::u16string prototype =
        Units(static_cast<const UFChar16*>(UFLoadPointer(entry, UF_ENTRY_PROTOTYPE)));
    // In "Date DTSToDateW (String)" the name starts at 5 and " (" is found at 15. The 10 units
    // between them, followed by " (!)", must be the template "DTSToDateW (!)".
    const std::size_t name = prototype.find(u' ') + 1;
    const std::size_t argument = prototype.find(u" (", name);
    // A fatal failure leaves only this function, and the caller goes on to its next claim.
    ASSERT_NE(argument, std::u16string::npos);
    EXPECT_EQ(prototype.back(), u')');
    EXPECT_EQ(Units(static_cast<const UFChar16*>(UFLoadPointer(entry, UF_ENTRY_TEMPLATE))),
              prototype.substr(name, argument - name) + u" (!)");
    EXPECT_EQ(UFLoadUInt32(entry, UF_ENTRY_FUNCTION_INDEX), position);
    EXPECT_EQ(UFLoadPointer(entry, UF_ENTRY_DESCRIPTION + 8), nullptr) << "reserved, null";
    // Starts after the index's four bytes and goes in steps of two to the end of the entry, so
    // each remaining word is checked.
    for (std::size_t word = UF_ENTRY_FUNCTION_INDEX + 4; word < UF_CATALOG_ENTRY_SIZE; word += 2) {
      EXPECT_EQ(UFLoadUInt16(entry, word), 0u) << "byte " << word;
    }
  }
  EXPECT_EQ(UFLoadPointer(UFCatalogEntry(entries, UF_CATALOG_ENTRY_COUNT - 1), UF_ENTRY_PROTOTYPE), nullptr);
}

void DescriptionsBeginWithATab(const Library& library) {
  EXPECT_EQ(library.initialize(), 0);
  const unsigned char* header = library.getFunctionDefinitions();
  EXPECT_EQ(Description(header, UFDTSToDateW), u"\tDTSToDateW (DateTimeString)");
  for (std::size_t position = 0; position < UF_CATALOG_ENTRY_COUNT - 1; ++position) {
    SCOPED_TRACE(position);
    const std::u16string line = Description(header, position);
    ASSERT_GT(line.size(), 1u);
    EXPECT_EQ(line[0], u'\t');
    // Messages are numbered one higher than positions because index 0 is taken by "No Error.".
    EXPECT_EQ(Units(Message(library, static_cast<uint16_t>(position + 1))), line);
  }
}

// A catalog asked for first carries the lines loaded so far, none; only a
// new locale replaces its copies.
void CatalogBeforeInitialize(const Library& library) {
  const unsigned char* header = library.getFunctionDefinitions();
  ASSERT_NE(header, nullptr);
  EXPECT_TRUE(DescriptionsEmpty(header));
  EXPECT_EQ(Units(Message(library, 1)), u"") << "no lines loaded yet";
  EXPECT_EQ(library.initialize(), 0);
  EXPECT_TRUE(DescriptionsEmpty(header)) << "UFInitialize leaves the copies alone";
  EXPECT_EQ(Units(Message(library, 1)), kEnglishLines[0]) << "the lines are loaded";
  // The lines loaded are already English, yet the copies must be filled now. So 1033 has to count
  // as a new value for a library that was never given a locale.
  library.setProductLocale(1033);
  EXPECT_TRUE(DescriptionsAre(header, kEnglishLines)) << "a new locale replaces them";
}

void LocaleBeforeInitialize(const Library& library) {
  library.setProductLocale(1031);
  EXPECT_EQ(Units(Message(library, 1)), u"") << "only stored";
  EXPECT_EQ(library.initialize(), 0);
  EXPECT_TRUE(DescriptionsAre(library.getFunctionDefinitions(), kGermanLines));
}

void LocaleChanges(const Library& library) {
  EXPECT_EQ(library.initialize(), 0);
  const unsigned char* header = library.getFunctionDefinitions();
  EXPECT_TRUE(DescriptionsAre(header, kEnglishLines));
  library.setProductLocale(1031);
  EXPECT_TRUE(DescriptionsAre(header, kGermanLines)) << "a new copy";
  // Fetched after the change to German, because that change replaced the earlier copy. An
  // unchanged address then shows that repeating 1031 made no new one.
  const UFChar16* copy = EntryText(header, 0, UF_ENTRY_DESCRIPTION);
  library.setProductLocale(1031);
  EXPECT_EQ(EntryText(header, 0, UF_ENTRY_DESCRIPTION), copy) << "the same value changes nothing";
  // The 0 comes between so that the next value arrives as a change. 1031 + 0x10000 is 66567, whose
  // low 16 bits are 1031 again, so the German lines must be there afterwards.
  library.setProductLocale(0);
  library.setProductLocale(1031 + 0x10000);
  EXPECT_TRUE(DescriptionsAre(header, kGermanLines)) << "the low 16 bits pick the language";
}

// UF12ErrorRecovery's texts are the library's own, rewritten in place.
void ErrorRecoveryTexts(const Library& library) {
  const UFChar16* noError = Message(library, 0);
  EXPECT_EQ(Units(noError), u"No Error.");
  // The lines use the indexes 1 to UF_CATALOG_ENTRY_COUNT - 1, since the count includes the
  // terminator. The count itself is thus the first index past them.
  EXPECT_EQ(Units(Message(library, UF_CATALOG_ENTRY_COUNT)), u"") << "an index past the lines";
  EXPECT_EQ(Units(library.errorRecovery(nullptr)), u"") << "a null record";
  EXPECT_EQ(library.initialize(), 0);
  const UFChar16* line = Message(library, 1);
  EXPECT_EQ(Units(line), kEnglishLines[0]);
  library.setProductLocale(1031);
  // The pointer taken before the locale change is kept and read again below, so both the address
  // and the text behind it are tested.
  EXPECT_EQ(Message(library, 1), line) << "not a copy";
  EXPECT_EQ(Units(line), kGermanLines[0]) << "rewritten in place";
  EXPECT_EQ(library.terminate(), 0);
  EXPECT_EQ(Units(line), kGermanLines[0]) << "valid after UFTerminate";
  EXPECT_EQ(Message(library, 0), noError);
}

void InitializeTwiceKeepsTheCatalog(const Library& library) {
  EXPECT_EQ(library.initialize(), 0);
  const unsigned char* header = library.getFunctionDefinitions();
  const unsigned char* entries = EntriesOf(header);
  const UFChar16* description = EntryText(header, 0, UF_ENTRY_DESCRIPTION);
  EXPECT_EQ(library.initialize(), 0);
  // Both addresses are compared: the first shows that the array was not rebuilt, the second that
  // its description was not copied again.
  EXPECT_EQ(EntriesOf(header), entries);
  EXPECT_EQ(EntryText(header, 0, UF_ENTRY_DESCRIPTION), description);
}

void LocaleAndLinesSurviveTerminate(const Library& library) {
  library.setProductLocale(1031);
  EXPECT_EQ(library.initialize(), 0);
  EXPECT_EQ(library.terminate(), 0);
  // This request comes without a new UFInitialize, so its texts can only come from the lines that
  // stayed loaded.
  EXPECT_TRUE(DescriptionsAre(library.getFunctionDefinitions(), kGermanLines)) << "built from the lines kept";
  // Releases the catalog just built. Otherwise the last request would return that one and show
  // nothing about what UFInitialize loads.
  EXPECT_EQ(library.terminate(), 0);
  EXPECT_EQ(library.initialize(), 0);
  EXPECT_TRUE(DescriptionsAre(library.getFunctionDefinitions(), kGermanLines))
      << "loaded for the locale kept";
}

struct StateClaim {
  const char* claim;
  void (*check)(const Library& library);
};

// Each function assumes a library that nobody has started or given a locale, so the rows do not
// depend on their order.
const StateClaim kStateClaims[] = {
    {"UFInitialize and UFTerminate return 0 in every case", InitializeAndTerminateAlwaysReturn0},
    {"UFGetVersion, UFStartJob, UFEndJob and UF12CallFunction work in every state",
     SomeEntryPointsWorkInEveryState},
    {"UF12CallMemCalcFunction answers UFStatusNoMemCalc for every index", MemCalcAnswers7ForEveryIndex},
    {"the catalog header's two fields", CatalogHeaderFields},
    {"each catalog entry's fields", CatalogEntryFields},
    {"description lines begin with a tab", DescriptionsBeginWithATab},
    {"a catalog asked for before UFInitialize", CatalogBeforeInitialize},
    {"UFSetProductLocale before UFInitialize only stores the locale", LocaleBeforeInitialize},
    {"UFSetProductLocale: a new copy; the same value changes nothing; the low 16 bits", LocaleChanges},
    {"UF12ErrorRecovery's texts: static, not copies, rewritten in place", ErrorRecoveryTexts},
    {"UFInitialize twice keeps the catalog", InitializeTwiceKeepsTheCatalog},
    {"the product locale and the loaded lines survive UFTerminate", LocaleAndLinesSurviveTerminate},
};

TEST(HeaderStateClaimsTest, EachHoldsOnAFreshlyLoadedLibrary) {
  for (const StateClaim& claim : kStateClaims) {
    SCOPED_TRACE(claim.claim);
    // Declared inside the loop so that each claim gets its own library. Stopping a shared one
    // would not be enough, because the locale and the loaded lines survive UFTerminate.
    const HostedLibrary library;
    ASSERT_TRUE(library.Loaded());
    claim.check(*library);
  }
}

} // namespace
