// The locale-library stand-in called directly, with the built library as
// the owner: what OpenResourceModule refuses, which line LoadResourceString
// writes for each locale and id and how it cuts it, which module each
// locale reads, and that a resource module is only ever read as data.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "expected_lines.h"
#include "host_interface/locale_library.h"
#include "installed_files.h"
#include "module_probe.h"

namespace {

constexpr char16_t kPattern[] = u"mirzel%L.dll";
constexpr char16_t kUntouched = u'#';
constexpr std::size_t kBufferUnits = 160;
using Buffer = std::array<char16_t, kBufferUnits>;

class LocaleLibraryTest : public ::testing::Test {
protected:
  LocaleLibraryTest() : library_(BuiltFolder() / kLibraryFile) {}
  void* Owner() const { return library_.Loaded() ? OwnerHandle(*library_) : nullptr; }

  // Loads into a buffer of '#' units; returns the text and checks that no
  // unit past the capacity was written and that the count returned is the
  // text's length.
  static std::u16string Load(void* handle, uint32_t locale, int32_t id, int32_t capacity) {
    Buffer buffer;
    buffer.fill(kUntouched);
    const int32_t units = LoadResourceString(handle, locale, id, buffer.data(), capacity);
    const auto written = static_cast<std::size_t>(std::max(capacity, 0));
    EXPECT_TRUE(std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(written), buffer.end(),
                            [](char16_t unit) { return unit == kUntouched; }))
        << "written past the capacity " << capacity;
    if (written == 0) {
      EXPECT_EQ(units, 0) << "capacity " << capacity;
      return buffer[0] == kUntouched ? u"<untouched>" : u"<written>";
    }
    const auto end = std::find(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(written), u'\0');
    if (end == buffer.begin() + static_cast<std::ptrdiff_t>(written)) {
      return u"<unterminated>";
    }
    EXPECT_EQ(units, end - buffer.begin()) << "units reported for capacity " << capacity;
    return std::u16string(buffer.begin(), end);
  }

  // Each function's id for `locale` gives its line of `expected`, and the
  // id after the last gives none.
  static void ExpectLines(void* handle, uint16_t locale, const DescriptionLines& expected) {
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(Load(handle, locale, static_cast<int32_t>(i + 1), 150), expected[i])
          << "locale " << locale << ", id " << i + 1;
    }
    EXPECT_EQ(Load(handle, locale, static_cast<int32_t>(expected.size() + 1), 150), u"")
        << "locale " << locale;
  }

  HostedLibrary library_;
};

struct OpenCase {
  const char* name;
  bool withOwner;
  int32_t reserved;
  const char16_t* pattern;
  int32_t flags;
  bool opens;
};

TEST_F(LocaleLibraryTest, OpenAcceptsOnlyTheLibrarysArgumentsAndBareNames) {
  const OpenCase cases[] = {
      {"as the library calls", true, 0, kPattern, 1, true},
      {"no owner", false, 0, kPattern, 1, false},
      {"reserved not 0", true, 1, kPattern, 1, false},
      {"flags not 1", true, 0, kPattern, 0, false},
      {"no pattern", true, 0, nullptr, 1, false},
      {"no locale field", true, 0, u"mirzel.dll", 1, false},
      {"two locale fields", true, 0, u"mirzel%L%L.dll", 1, false},
      {"parent folder", true, 0, u"../mirzel%L.dll", 1, false},
      {"sub-folder", true, 0, u"sub/mirzel%L.dll", 1, false},
      {"Windows separator", true, 0, u"sub\\mirzel%L.dll", 1, false},
      {"drive", true, 0, u"C:mirzel%L.dll", 1, false},
      {"other field", true, 0, u"mirzel%L%s.dll", 1, false},
  };
  ASSERT_NE(Owner(), nullptr);
  for (const OpenCase& row : cases) {
    void* handle =
        OpenResourceModule(row.withOwner ? Owner() : nullptr, row.reserved, row.pattern, row.flags);
    EXPECT_EQ(handle != nullptr, row.opens) << row.name;
    EXPECT_EQ(CloseResourceModule(handle), 0);
  }
}

struct LoadCase {
  uint32_t locale;
  int32_t id;
  int32_t capacity;
  std::u16string expected;
};

// One handle through all rows, so switching between locales is covered.
TEST_F(LocaleLibraryTest, LoadsTheLocalesLineOrElseTheOwnersOwn) {
  const LoadCase cases[] = {
      {0, 1, 150, kEnglishLines[0]},
      {1031, 1, 150, kGermanLines[0]},
      {1031, 6, 150, kGermanLines[5]},
      {0, 8, 150, kEnglishLines[7]},
      {1033, 8, 150, kEnglishLines[7]}, // no module for 1033
      {2055, 4, 150, kGermanLines[3]},  // Swiss German reads the German module
      {1049, 4, 150, kEnglishLines[3]}, // no module for Russian
      {1031, 8, 150, kGermanLines[7]},
      {1031, static_cast<int32_t>(kEnglishLines.size() + 1), 150, u""}, // no such id anywhere
      {1031, 0, 150, u""},
      {1031, -1, 150, u""},
      {1031, 0x10000, 150, u""},
      {1031, 2, 5, u"\tDTS"}, // cut to capacity - 1 units
      {1031, 2, 1, u""},
      {1031, 2, 0, u"<untouched>"},
      {1031, 2, -3, u"<untouched>"},
      {1031, 3, 31, kGermanLines[2].substr(0, 30)},
  };
  void* handle = OpenResourceModule(Owner(), 0, kPattern, 1);
  ASSERT_NE(handle, nullptr);
  for (const LoadCase& row : cases) {
    EXPECT_EQ(Load(handle, row.locale, row.id, row.capacity), row.expected)
        << "locale " << row.locale << ", id " << row.id << ", capacity " << row.capacity;
  }
  EXPECT_EQ(CloseResourceModule(handle), 0);
}

// One handle through all rows: each module's own locale gives the lines of
// its line file, a regional locale without a module of its own its
// language's, any other locale without one the English lines.
TEST_F(LocaleLibraryTest, LocaleReadsItsModuleElseItsLanguagesElseEnglish) {
  void* handle = OpenResourceModule(Owner(), 0, kPattern, 1);
  ASSERT_NE(handle, nullptr);
  for (const ModuleLanguage& language : kModuleLanguages) {
    ExpectLines(handle, language.locale, *language.lines);
  }
  for (const LocaleLines& row : kLocaleLines) {
    ExpectLines(handle, row.locale, *row.lines);
  }
  EXPECT_EQ(CloseResourceModule(handle), 0);
}

// A line two or one units shorter than the buffer fits whole; one as long
// as the buffer or longer loses its last units to the terminator, which
// stays inside the buffer.
TEST_F(LocaleLibraryTest, LineAroundTheBufferSizeKeepsItsTerminatorInside) {
  const std::u16string& line = kGermanLines[2];
  void* handle = OpenResourceModule(Owner(), 0, kPattern, 1);
  ASSERT_NE(handle, nullptr);
  for (const int32_t longer : {-2, -1, 0, 1, 2}) {
    const auto capacity = static_cast<int32_t>(line.size()) - longer;
    const auto fits = std::min(line.size(), static_cast<std::size_t>(capacity - 1));
    EXPECT_EQ(Load(handle, 1031, 3, capacity), line.substr(0, fits)) << "capacity " << capacity;
  }
  EXPECT_EQ(CloseResourceModule(handle), 0);
}

TEST_F(LocaleLibraryTest, WithoutAHandleOrBufferNothingBreaks) {
  EXPECT_EQ(Load(nullptr, 1031, 1, 150), u"");
  EXPECT_EQ(LoadResourceString(nullptr, 1031, 1, nullptr, 150), 0);
  EXPECT_EQ(CloseResourceModule(nullptr), 0);
}

TEST_F(LocaleLibraryTest, ResourceModulesAreReadAsDataOnly) {
  void* handle = OpenResourceModule(Owner(), 0, kPattern, 1);
  ASSERT_NE(handle, nullptr);
  for (const ModuleLanguage& language : kModuleLanguages) {
    EXPECT_EQ(Load(handle, language.locale, 1, 150), (*language.lines)[0]) << language.name;
    EXPECT_FALSE(IsLoadedAsModule(BuiltFolder() / ModuleFile(language.locale))) << language.name;
  }
  CloseResourceModule(handle);
}

} // namespace
