// Start-up, shut-down and locale changes against the recording locale
// library: which calls the library makes, with which arguments, and what
// the catalog copies and the message texts then hold.
#include <gtest/gtest.h>

#include "library_reset.h"
#include "state_probe.h"

namespace {

using namespace uf;

using Kind = LocaleLibraryCall::Kind;

void* const kOwner = reinterpret_cast<void*>(0x7000);
void* const kResource = reinterpret_cast<void*>(0x5000);

class LifecycleTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetLibraryAndLocaleDouble();
    uf::State.moduleHandle = kOwner;
    LocaleLibraryDouble().openResult = kResource;
  }
  void TearDown() override { ResetLibraryAndLocaleDouble(); }

  static std::vector<LocaleLibraryCall>& Calls() { return LocaleLibraryDouble().calls; }
  static std::size_t Count(Kind kind) { return LocaleLibraryDouble().Count(kind); }

  // Calls from `first` on are exactly the loads of each function's id for
  // `locale`.
  static void ExpectLoadsFrom(std::size_t first, uint32_t locale) {
    // The exact size also rules out calls after the loads. Fatal, because the loop indexes the
    // log.
    ASSERT_EQ(Calls().size(), first + kFunctionCount);
    for (int32_t id = 1; id <= static_cast<int32_t>(kFunctionCount); ++id) {
      const LocaleLibraryCall& call = Calls()[first + static_cast<std::size_t>(id) - 1];
      SCOPED_TRACE(id);
      EXPECT_EQ(call.kind, LocaleLibraryCall::Load);
      EXPECT_EQ(call.handle, kResource);
      EXPECT_EQ(call.locale, locale);
      EXPECT_EQ(call.id, id);
      EXPECT_EQ(call.buffer, uf::State.descriptionLines[id - 1]);
      EXPECT_EQ(call.capacity, 150);
    }
  }

  // Catalog copies and the functions' messages against the lines of `prefix`, or
  // the empty text when `prefix` is null.
  static void ExpectDescriptions(const char16_t* prefix, uint32_t locale) {
    for (std::size_t i = 0; i < kFunctionCount; ++i) {
      const auto id = static_cast<int32_t>(i + 1);
      EXPECT_EQ(CatalogDescription(i),
                prefix ? RecordingLocaleLibrary::LineFor(prefix, locale, id) : std::u16string())
          << "catalog entry " << i;
    }
  }
  static void ExpectMessages(const char16_t* prefix, uint32_t locale) {
    for (uint16_t k = 1; k <= kFunctionCount; ++k) {
      // The message is the library's own buffer, not a copy, so a reload shows in it at once, with
      // or without a catalog.
      EXPECT_EQ(MessagePointer(k), uf::State.descriptionLines[k - 1]);
      EXPECT_EQ(TextOrNull(MessagePointer(k)),
                prefix ? RecordingLocaleLibrary::LineFor(prefix, locale, k) : std::u16string())
          << "message " << k;
    }
  }
};

// The log then reads: the open at 0, the loads from 1, and the second start's loads straight after
// them, with no second open between.
TEST_F(LifecycleTest, InitializeOpensOnceWhileAHandleIsHeldAndReloadsEachTime) {
  EXPECT_EQ(UFInitialize(), 0);
  ASSERT_EQ(Count(Kind::Open), 1u);
  // This reference points into the growing log, so it is used before the next library call, which
  // could move the entries.
  const LocaleLibraryCall& open = Calls()[0];
  EXPECT_EQ(open.handle, kOwner);
  EXPECT_EQ(open.reserved, 0);
  EXPECT_EQ(open.pattern, u"mirzel%L.dll");
  EXPECT_EQ(open.flags, 1);
  ExpectLoadsFrom(1, 0);
  EXPECT_EQ(uf::State.resourceHandle, kResource);
  unsigned char* const entries = uf::State.catalogEntries;
  ASSERT_NE(entries, nullptr);

  // The new prefix tells the two loads apart: copies made at the first start keep "line ", the
  // messages change to "again ".
  LocaleLibraryDouble().prefix = u"again ";
  EXPECT_EQ(UFInitialize(), 0);
  EXPECT_EQ(Count(Kind::Open), 1u);
  ExpectLoadsFrom(1 + kFunctionCount, 0);
  // The catalog stays as built, its copies included; the messages show
  // the reloaded lines at once.
  EXPECT_EQ(uf::State.catalogEntries, entries);
  ExpectDescriptions(u"line ", 0);
  ExpectMessages(u"again ", 0);
}

// A start reports 0 even when the module cannot be opened, and still builds a catalog, with empty
// copies. The handle stays null, so the next start opens again.
TEST_F(LifecycleTest, FailedOpenLoadsNothingAndTheNextStartTriesAgain) {
  LocaleLibraryDouble().openResult = nullptr;
  EXPECT_EQ(UFInitialize(), 0);
  EXPECT_EQ(UFInitialize(), 0);
  EXPECT_EQ(Count(Kind::Open), 2u);
  EXPECT_EQ(Count(Kind::Load), 0u);
  ASSERT_NE(uf::State.catalogEntries, nullptr);
  ExpectDescriptions(nullptr, 0);
  ExpectMessages(nullptr, 0);

  LocaleLibraryDouble().openResult = kResource;
  EXPECT_EQ(UFInitialize(), 0);
  EXPECT_EQ(Count(Kind::Open), 3u);
  // The two failed opens and the good one take log positions 0 to 2, so the loads begin at 3.
  ExpectLoadsFrom(3, 0);
}

// Whether a change reloads is written out in the row, not worked out in the test; `first` is
// judged against the 0 that a reset leaves.
struct LocaleChange {
  const char* name;
  int32_t first;
  bool firstReloads;
  int32_t second;
  bool secondReloads;
};

void PrintTo(const LocaleChange& change, std::ostream* out) { *out << change.name; }

class LocaleChangeTest : public LifecycleTest, public ::testing::WithParamInterface<LocaleChange> {};

// Started library: a value that differs from the stored one in any of its
// 32 bits reloads the functions' ids with its low 16 bits and refreshes the
// copies.
TEST_P(LocaleChangeTest, ReloadsAndRefreshesOnlyForAChangedValue) {
  const LocaleChange& change = GetParam();
  ASSERT_EQ(UFInitialize(), 0);
  const std::size_t started = Calls().size();
  // What the loads receive: 0x10407 becomes 0x0407, 0x10000 becomes 0 and -1 becomes 0xFFFF.
  const auto firstLocale = static_cast<uint32_t>(change.first) & 0xFFFF;
  const auto secondLocale = static_cast<uint32_t>(change.second) & 0xFFFF;

  UFSetProductLocale(change.first);
  if (change.firstReloads) {
    ExpectLoadsFrom(started, firstLocale);
  } else {
    EXPECT_EQ(Calls().size(), started);
  }
  EXPECT_EQ(uf::State.productLocale, change.first);

  // Needed where both values load the same locale, as 0x0407 and 0x10407 do: in the texts, the
  // prefix alone then shows that the lines were loaded again.
  LocaleLibraryDouble().prefix = u"next ";
  const std::size_t before = Calls().size();
  UFSetProductLocale(change.second);
  EXPECT_EQ(uf::State.productLocale, change.second);
  if (change.secondReloads) {
    ExpectLoadsFrom(before, secondLocale);
    ExpectDescriptions(u"next ", secondLocale);
    ExpectMessages(u"next ", secondLocale);
  } else {
    EXPECT_EQ(Calls().size(), before);
    ExpectDescriptions(u"line ", firstLocale);
    ExpectMessages(u"line ", firstLocale);
  }
}

// In HighBitsBackToZero both steps load locale 0, yet both reload, because the stored value goes
// from 0 to 0x10000 and back. Row names become part of the test names, so they must be unique and
// hold no spaces.
INSTANTIATE_TEST_SUITE_P(Lifecycle, LocaleChangeTest,
                         ::testing::Values(LocaleChange{"ZeroOnAFreshLibrary", 0, false, 0, false},
                                           LocaleChange{"SameValueTwice", 1031, true, 1031, false},
                                           LocaleChange{"HighBitsOnly", 0x0407, true, 0x10407, true},
                                           LocaleChange{"HighBitsBackToZero", 0x10000, true, 0, true},
                                           LocaleChange{"AllBitsSetThenOtherLocale", -1, true, 1033, true}),
                         [](const ::testing::TestParamInfo<LocaleChange>& row) { return row.param.name; });

// The whole value is stored and its low half, 0x0407, is loaded once a start opens the module; the
// open takes log position 0.
TEST_F(LifecycleTest, LocaleSetBeforeStartUpIsStoredAndLoadedByInitialize) {
  UFSetProductLocale(0x12340407);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(uf::State.productLocale, 0x12340407);
  EXPECT_EQ(UFInitialize(), 0);
  ExpectLoadsFrom(1, 0x0407);
  ExpectDescriptions(u"line ", 0x0407);
}

// The catalog copies the still empty buffers. A start fills the buffers but leaves the existing
// catalog alone, so messages and copies differ until a locale change refreshes the copies.
TEST_F(LifecycleTest, CatalogBuiltBeforeStartUpKeepsEmptyCopiesUntilTheLocaleChanges) {
  EXPECT_EQ(UF12GetFunctionDefinitions(), uf::State.catalogHeader);
  EXPECT_TRUE(Calls().empty());
  ExpectDescriptions(nullptr, 0);

  EXPECT_EQ(UFInitialize(), 0);
  ExpectDescriptions(nullptr, 0);
  ExpectMessages(u"line ", 0);

  UFSetProductLocale(1031);
  ExpectDescriptions(u"line ", 1031);
}

TEST_F(LifecycleTest, TerminateClosesOnlyAnOpenModule) {
  EXPECT_EQ(UFTerminate(), 0);
  EXPECT_EQ(UFTerminate(), 0);
  EXPECT_TRUE(Calls().empty());

  ASSERT_EQ(UFInitialize(), 0);
  EXPECT_EQ(UFTerminate(), 0);
  EXPECT_EQ(UFTerminate(), 0);
  ASSERT_EQ(Count(Kind::Close), 1u);
  EXPECT_EQ(Calls().back().kind, LocaleLibraryCall::Close);
  EXPECT_EQ(Calls().back().handle, kResource);
  EXPECT_EQ(uf::State.resourceHandle, nullptr);
  EXPECT_EQ(uf::State.catalogEntries, nullptr);
}

// A shut-down closes the module and drops the catalog, but the line buffers and the locale stay.
TEST_F(LifecycleTest, StoppedLibraryKeepsItsLinesAndLocaleAndRestarts) {
  ASSERT_EQ(UFInitialize(), 0);
  UFSetProductLocale(1031);
  ASSERT_EQ(UFTerminate(), 0);
  ExpectMessages(u"line ", 1031);
  EXPECT_EQ(uf::State.productLocale, 1031);

  // Stopped: a new locale is stored, nothing is loaded or refreshed.
  const std::size_t stopped = Calls().size();
  UFSetProductLocale(1033);
  EXPECT_EQ(Calls().size(), stopped);

  LocaleLibraryDouble().prefix = u"restart ";
  ASSERT_EQ(UFInitialize(), 0);
  EXPECT_EQ(Count(Kind::Open), 2u);
  // The second open takes position `stopped`, hence the loads one further on; they use 1033, which
  // was stored while the library was stopped.
  ExpectLoadsFrom(stopped + 1, 1033);
  ASSERT_NE(uf::State.catalogEntries, nullptr);
  EXPECT_EQ(uf::Load<uint16_t>(uf::State.catalogHeader, uf::kCatalogHeaderWord), 10);
  // A restart builds the entries again, so the header's pointer must be set again; the old one
  // would lead to the catalog dropped at shut-down.
  EXPECT_EQ(uf::Load<unsigned char*>(uf::State.catalogHeader, uf::kCatalogEntries), uf::State.catalogEntries);
  ExpectDescriptions(u"restart ", 1033);
}

// The buffers outlive the shut-down, so a catalog built without a start holds the 1031 lines,
// although no module is open and nothing is loaded.
TEST_F(LifecycleTest, DefinitionsAloneAfterShutDownCopyTheLinesLastLoaded) {
  ASSERT_EQ(UFInitialize(), 0);
  UFSetProductLocale(1031);
  ASSERT_EQ(UFTerminate(), 0);
  const std::size_t stopped = Calls().size();

  EXPECT_EQ(UF12GetFunctionDefinitions(), uf::State.catalogHeader);
  EXPECT_EQ(Calls().size(), stopped);
  EXPECT_EQ(uf::State.resourceHandle, nullptr);
  ExpectDescriptions(u"line ", 1031);
}

} // namespace
