// The built library with its locale library and resource modules, loaded
// by path as a host loads it: which description lines the catalog and the
// messages carry after start-up and after each locale change, with the
// German module in place, missing or damaged.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "expected_lines.h"
#include "installed_files.h"

namespace {

// Host record offsets: the catalog header's entry pointer, an entry's
// description text, the error record's message index.
constexpr std::size_t kCatalogEntries = 2;
constexpr std::size_t kEntrySize = 44;
constexpr std::size_t kEntryDescription = 16;
constexpr std::size_t kErrorInfoMessageIndex = 2;

template <typename T> T LoadAt(const void* record, std::size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof value);
  return value;
}

std::u16string TextOrNull(const char16_t* text) { return text != nullptr ? text : u"<null>"; }

void ExpectLines(const UserFunctionLibrary& library, const DescriptionLines& expected) {
  const unsigned char* catalog = library.getFunctionDefinitions();
  ASSERT_NE(catalog, nullptr);
  const auto* entries = LoadAt<const unsigned char*>(catalog, kCatalogEntries);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(TextOrNull(LoadAt<const char16_t*>(entries + i * kEntrySize, kEntryDescription)), expected[i])
        << "catalog entry " << i;
    unsigned char errorInfo[4] = {};
    const auto index = static_cast<uint16_t>(i + 1);
    std::memcpy(errorInfo + kErrorInfoMessageIndex, &index, sizeof index);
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

} // namespace
