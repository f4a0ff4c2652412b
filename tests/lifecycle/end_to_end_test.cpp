// The built library with its locale library and resource modules, loaded
// by path as a host loads it: which description lines the catalog and the
// messages carry after start-up and after each locale change, with the
// German module in place, missing or damaged, and for every locale with a
// module of its own or of its language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "expected_lines.h"
#include "installed_files.h"
#include "record_layout.h"

namespace {

using host_layout::kCatalogEntries;
using host_layout::kEntryDescription;
using host_layout::kEntryLength;
using host_layout::kErrorInfoMessageIndex;
using host_layout::LoadAt;
using host_layout::StoreAt;

std::u16string TextOrNull(const char16_t* text) { return text != nullptr ? text : u"<null>"; }

void ExpectLines(const UserFunctionLibrary& library, const DescriptionLines& expected) {
  const unsigned char* catalog = library.getFunctionDefinitions();
  ASSERT_NE(catalog, nullptr);
  const auto* entries = LoadAt<const unsigned char*>(catalog, kCatalogEntries);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(TextOrNull(LoadAt<const char16_t*>(entries + i * kEntryLength, kEntryDescription)), expected[i])
        << "catalog entry " << i;
    unsigned char errorInfo[host_layout::kErrorInfoLength] = {};
    const auto index = static_cast<uint16_t>(i + 1);
    StoreAt(errorInfo, kErrorInfoMessageIndex, index);
    EXPECT_EQ(TextOrNull(library.errorRecovery(errorInfo)), expected[i]) << "message " << index;
  }
}

enum class GermanModule { AsBuilt, Missing, Damaged };

struct Installation {
  const char* name;
  GermanModule german;
  const DescriptionLines* linesFor1031;
};

void PrintTo(const Installation& installation, std::ostream* out) { *out << installation.name; }

class EndToEndTest : public ::testing::TestWithParam<Installation> {};

// Lays out the library, the locale library and the German module as the
// row asks; the built folder itself for a complete installation.
std::filesystem::path Install(const Installation& installation, const ScratchFolder& folder) {
  if (installation.german == GermanModule::AsBuilt) {
    return BuiltFolder() / kLibraryFile;
  }
  folder.CopyBuilt(kLibraryFile);
  folder.CopyBuilt(kLocaleLibraryFile);
  if (installation.german == GermanModule::Damaged) {
    // Half a module: headers that point past the end of the file.
    std::ifstream in(BuiltFolder() / kGermanModuleFile, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(folder.Path() / kGermanModuleFile, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
  }
  return folder.Path() / kLibraryFile;
}

TEST_P(EndToEndTest, LinesFollowTheLocaleAndFallBackToEnglish) {
  const ScratchFolder folder;
  const HostedLibrary library(Install(GetParam(), folder));
  ASSERT_TRUE(library.Loaded());

  EXPECT_EQ(library->initialize(), 0);
  ExpectLines(*library, kEnglishLines);
  library->setProductLocale(1031);
  ExpectLines(*library, *GetParam().linesFor1031);
  library->setProductLocale(1033);
  ExpectLines(*library, kEnglishLines);
  library->setProductLocale(1031);
  ExpectLines(*library, *GetParam().linesFor1031);
  EXPECT_EQ(library->terminate(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, EndToEndTest,
    ::testing::Values(Installation{"GermanModuleInstalled", GermanModule::AsBuilt, &kGermanLines},
                      Installation{"GermanModuleMissing", GermanModule::Missing, &kEnglishLines},
                      Installation{"GermanModuleDamaged", GermanModule::Damaged, &kEnglishLines}),
    [](const ::testing::TestParamInfo<Installation>& row) { return row.param.name; });

// With every module in place: each locale in turn, and German again after
// the locales without a module, with which the table ends.
TEST(EndToEndLanguagesTest, HostSwitchingLocalesSeesEachLocalesLines) {
  const HostedLibrary library;
  ASSERT_TRUE(library.Loaded());
  EXPECT_EQ(library->initialize(), 0);
  for (const LocaleLines& row : kLocaleLines) {
    SCOPED_TRACE(testing::Message() << "locale " << row.locale);
    library->setProductLocale(row.locale);
    ExpectLines(*library, *row.lines);
  }
  library->setProductLocale(1031);
  ExpectLines(*library, kGermanLines);
  EXPECT_EQ(library->terminate(), 0);
}

} // namespace
