// The locale-library stand-in on the files an installation may hold: which
// patterns it takes, how often it opens a module, the language's module
// when the locale's own has no table, and files that are not what they
// claim. Each case installs the library, the locale library and the
// modules it names into a folder of their own.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "expected_lines.h"
#include "host_interface/locale_library.h"
#include "installed_files.h"
#include "module_probe.h"

namespace {

constexpr char16_t kPattern[] = u"mirzel%L.dll";

std::u16string Load(void* handle, uint16_t locale, int32_t id) {
  std::array<char16_t, 150> buffer{};
  LoadResourceString(handle, locale, id, buffer.data(), static_cast<int32_t>(buffer.size()));
  return buffer.data();
}

// Each function's id for `locale` gives its line of `expected`.
::testing::AssertionResult GivesLines(void* handle, uint16_t locale, const DescriptionLines& expected) {
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (Load(handle, locale, static_cast<int32_t>(i + 1)) != expected[i]) {
      return ::testing::AssertionFailure()
             << "locale " << locale << ", id " << i + 1 << " is not as expected";
    }
  }
  return ::testing::AssertionSuccess();
}

// The library and the locale library installed in a folder of their own,
// with the resource modules a case puts there.
class Installation {
public:
  Installation() {
    folder_.CopyBuilt(kLibraryFile);
    folder_.CopyBuilt(kLocaleLibraryFile);
    library_ = std::make_unique<HostedLibrary>(folder_.Path() / kLibraryFile);
  }
  void* Owner() const { return library_->Loaded() ? OwnerHandle(**library_) : nullptr; }
  void AddModule(uint16_t locale) const { folder_.CopyBuilt(ModuleFile(locale).c_str()); }
  // The module of `locale` under the file name of `named`.
  void AddModuleNamedFor(uint16_t locale, uint16_t named) const {
    std::filesystem::copy_file(BuiltFolder() / ModuleFile(locale), folder_.Path() / ModuleFile(named));
  }
  // A module file that is another file of the installation: an image
  // without a string table.
  void AddModuleWithoutTable(uint16_t locale) const {
    std::filesystem::copy_file(BuiltFolder() / kLocaleLibraryFile, folder_.Path() / ModuleFile(locale));
  }
  const std::filesystem::path& Folder() const { return folder_.Path(); }

private:
  ScratchFolder folder_;
  std::unique_ptr<HostedLibrary> library_;
};

struct PatternCase {
  char16_t unit;
  bool accepted;
};

// The units a pattern may hold beside "%L": letters, digits, '.', '_' and
// '-'; each edge of those ranges, and its neighbours outside.
TEST(ModuleFilesTest, PatternUnitsAtEachEdgeOfTheAcceptedSet) {
  const PatternCase cases[] = {
      {u'a', true},  {u'z', true},   {u'A', true},    {u'Z', true},    {u'0', true},    {u'9', true},
      {u'.', true},  {u'_', true},   {u'-', true},    {u'`', false},   {u'{', false},   {u'@', false},
      {u'[', false}, {u'/', false},  {u':', false},   {u'~', false},   {u'^', false},   {u',', false},
      {u' ', false}, {u'\\', false}, {0x00E4, false}, {0x0130, false}, {0xFF21, false},
  };
  Installation installation;
  ASSERT_NE(installation.Owner(), nullptr);
  for (const PatternCase& row : cases) {
    const std::u16string unit(1, row.unit);
    for (const std::u16string& pattern :
         {unit + u"%L.dll", u"m" + unit + u"%L.dll", u"mirzel%L" + unit, u"mirzel%L.d" + unit + u"ll"}) {
      void* handle = OpenResourceModule(installation.Owner(), 0, pattern.c_str(), 1);
      EXPECT_EQ(handle != nullptr, row.accepted) << "pattern with unit " << static_cast<unsigned>(row.unit);
      CloseResourceModule(handle);
    }
  }
}

// A module is chosen once per locale: one that appears later is not read
// until the locale changes, however many lines are loaded meanwhile.
TEST(ModuleFilesTest, ModuleIsOpenedOncePerLocaleChange) {
  Installation installation;
  void* handle = OpenResourceModule(installation.Owner(), 0, kPattern, 1);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(Load(handle, 1031, 1), kEnglishLines[0]) << "no module for 1031 yet";
  installation.AddModule(1031);
  EXPECT_TRUE(GivesLines(handle, 1031, kEnglishLines)) << "a module chosen afresh for every line";
  EXPECT_TRUE(GivesLines(handle, 1036, kEnglishLines));
  EXPECT_TRUE(GivesLines(handle, 1031, kGermanLines)) << "no module chosen on a locale change";
  CloseResourceModule(handle);
}

struct FallbackCase {
  uint16_t locale;
  const DescriptionLines* lines;
};

// A locale whose own module has no table reads its language's module; a
// five-digit locale's name fills the name buffer to its last unit.
TEST(ModuleFilesTest, LocaleModuleWithoutTableFallsBackToTheLanguage) {
  const FallbackCase cases[] = {
      {2055, &kGermanLines},  {3079, &kGermanLines}, {23562, &kSpanishLines},
      {1049, &kEnglishLines}, {1031, &kGermanLines}, {1034, &kSpanishLines},
  };
  Installation installation;
  installation.AddModule(1031);
  installation.AddModule(1034);
  for (const uint16_t without : {uint16_t{2055}, uint16_t{23562}, uint16_t{1049}}) {
    installation.AddModuleWithoutTable(without);
  }
  void* handle = OpenResourceModule(installation.Owner(), 0, kPattern, 1);
  ASSERT_NE(handle, nullptr);
  for (const FallbackCase& row : cases) {
    EXPECT_TRUE(GivesLines(handle, row.locale, *row.lines));
  }
  CloseResourceModule(handle);
}

// Files named like modules for locales that no choice names, 0 and 2
// (what a walk one past a locale's choices would take), are never read: a
// locale without a module of its own or its language's gets the English
// lines.
TEST(ModuleFilesTest, StrayModulesOutsideTheChoicesAreNeverRead) {
  Installation installation;
  installation.AddModuleNamedFor(1031, 0);
  installation.AddModuleNamedFor(1031, 2);
  void* handle = OpenResourceModule(installation.Owner(), 0, kPattern, 1);
  ASSERT_NE(handle, nullptr);
  for (const uint16_t locale : {uint16_t{0}, uint16_t{1049}, uint16_t{2055}}) {
    EXPECT_TRUE(GivesLines(handle, locale, kEnglishLines));
  }
  CloseResourceModule(handle);
}

#if !defined(_WIN32)
// A kernel file that states a size of 4096 bytes and reads as a few: a
// module whose size and readable bytes differ has no table, and reading
// it ends.
constexpr char kShortFile[] = "/sys/devices/system/cpu/online";

TEST(ModuleFilesTest, ModuleThatReadsShortHasNoTable) {
  std::error_code error;
  if (std::filesystem::file_size(kShortFile, error) != 4096 || error) {
    GTEST_SKIP() << kShortFile << " does not state 4096 bytes here";
  }
  Installation installation;
  installation.AddModule(1031);
  for (const uint16_t locale : {uint16_t{2055}, uint16_t{1049}}) {
    std::filesystem::create_symlink(kShortFile, installation.Folder() / ModuleFile(locale));
  }
  void* handle = OpenResourceModule(installation.Owner(), 0, kPattern, 1);
  ASSERT_NE(handle, nullptr);
  EXPECT_TRUE(GivesLines(handle, 2055, kGermanLines));
  EXPECT_TRUE(GivesLines(handle, 1049, kEnglishLines));
  CloseResourceModule(handle);
}
#endif

} // namespace
