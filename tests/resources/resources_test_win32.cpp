// The resources read back out of the built files with the platform's own
// readers: the library's English string table and version information,
// and every resource module's string table.
#include <windows.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <regex>
#include <string>
#include <vector>

#include "dtstring_version.h"
#include "expected_lines.h"
#include "installed_files.h"

// Maps each built file as data, reads its string table through the Win32 resource calls and
// compares it with the expected lines. The version tests work on a copy of the library's version
// block, which their fixture loads afresh for each test and which the lookups then point into.
// Reinterpreting wide text as char16_t rests on this size check.
static_assert(sizeof(wchar_t) == 2, "Windows wide text is 16-bit");

namespace {

constexpr WORD kStringTableType = 6; // RT_STRING
// Stands for a missing string, so that a failed comparison shows it and a version value that is
// present but empty stays distinct from it.
constexpr const char16_t* kAbsent = u"<absent>";

// Takes the length explicitly because text inside a string table has no terminator.
std::u16string FromWide(const wchar_t* text, std::size_t length) {
  return std::u16string(reinterpret_cast<const char16_t*>(text), length);
}
// Widens char by char, which is right for ASCII text only.
std::u16string FromNarrow(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// A built file mapped as an image resource, as a reader of its resources.
class ResourceFile {
public:
  // A failed load leaves the module null, so a test must check Module() before it trusts the
  // readers below.
  explicit ResourceFile(const std::string& file)
      : path_((BuiltFolder() / file).wstring()),
        module_(LoadLibraryExW(path_.c_str(), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
  ~ResourceFile() {
    if (module_ != nullptr) {
      FreeLibrary(module_);
    }
  }
  // A copy would free the same module handle twice.
  ResourceFile(const ResourceFile&) = delete;
  ResourceFile& operator=(const ResourceFile&) = delete;

  HMODULE Module() const { return module_; }
  const std::wstring& Path() const { return path_; }

  std::u16string String(UINT id) const {
    const wchar_t* text = nullptr;
    // With a buffer size of 0, LoadStringW stores a pointer to the resource itself in `text` and
    // returns its length. That memory belongs to the mapped module, so the text is copied out. A
    // missing id and an empty string both return 0 and both read as absent.
    const int length = LoadStringW(module_, id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 ? FromWide(text, static_cast<std::size_t>(length)) : kAbsent;
  }

  // The string-table blocks, and the languages of block 1.
  std::vector<ULONG_PTR> StringBlocks() const {
    std::vector<ULONG_PTR> blocks;
    EnumResourceNamesW(
        module_, MAKEINTRESOURCEW(kStringTableType),
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) -> BOOL {
          // For a block with a numeric id, the name pointer is the number itself and not an
          // address.
          reinterpret_cast<std::vector<ULONG_PTR>*>(found)->push_back(reinterpret_cast<ULONG_PTR>(name));
          // Returning TRUE keeps the enumeration going; stopping at the first block would hide a
          // surplus one.
          return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&blocks));
    return blocks;
  }
  std::vector<WORD> FirstBlockLanguages() const {
    std::vector<WORD> languages;
    EnumResourceLanguagesW(
        module_, MAKEINTRESOURCEW(kStringTableType), MAKEINTRESOURCEW(1),
        [](HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR found) -> BOOL {
          reinterpret_cast<std::vector<WORD>*>(found)->push_back(language);
          return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&languages));
    return languages;
  }

private:
  // Must stay declared before module_, whose initializer reads it.
  std::wstring path_;
  HMODULE module_;
};

struct StringTable {
  std::string name;
  std::string file;
  WORD language;
  const DescriptionLines* lines;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StringTable.
void PrintTo(const StringTable& table, std::ostream* out) { *out << table.file; }

// The library's own table, then every module's in its locale's language.
std::vector<StringTable> StringTables() {
  std::vector<StringTable> tables{{"Library", kLibraryFile, 1033, &kEnglishLines}};
  for (const ModuleLanguage& language : kModuleLanguages) {
    tables.push_back({std::string(language.name) + "Module", ModuleFile(language.locale), language.locale,
                      language.lines});
  }
  return tables;
}

class StringTableTest : public ::testing::TestWithParam<StringTable> {};

// Each function's id in the one language and nothing else: block 1 holds
// ids 0 to 15, and there is no other block.
TEST_P(StringTableTest, HoldsTheFunctionsIdsInOneLanguage) {
  const StringTable& table = GetParam();
  const ResourceFile file(table.file);
  ASSERT_NE(file.Module(), nullptr);
  // A block holds 16 strings and id / 16 + 1 is its number, so a string with id 16 would show up
  // here as block 2.
  EXPECT_EQ(file.StringBlocks(), std::vector<ULONG_PTR>{1});
  EXPECT_EQ(file.FirstBlockLanguages(), std::vector<WORD>{table.language});
  for (UINT id = 0; id < 16; ++id) {
    EXPECT_EQ(file.String(id), id >= 1 && id <= table.lines->size() ? (*table.lines)[id - 1] : kAbsent)
        << "id " << id;
  }
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Resources, StringTableTest, ::testing::ValuesIn(StringTables()),
                         [](const ::testing::TestParamInfo<StringTable>& row) { return row.param.name; });

class VersionInformationTest : public ::testing::Test {
protected:
  // A failed assertion here keeps the test body from running on an empty block.
  void SetUp() override {
    const ResourceFile file(kLibraryFile);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.Path().c_str(), &ignored);
    ASSERT_GT(size, 0u);
    info_.resize(size);
    ASSERT_TRUE(GetFileVersionInfoW(file.Path().c_str(), 0, size, info_.data()));
  }

  // The value at `key`, or null.
  const void* Value(const std::wstring& key, UINT& length) {
    void* value = nullptr;
    length = 0;
    return VerQueryValueW(info_.data(), key.c_str(), &value, &length) ? value : nullptr;
  }
  std::u16string Text(const wchar_t* key) {
    UINT length = 0;
    // 040904b0 is language 0x0409 followed by code page 0x04B0, the same pair the translation test
    // expects.
    const auto* text =
        static_cast<const wchar_t*>(Value(std::wstring(L"\\StringFileInfo\\040904b0\\") + key, length));
    if (text == nullptr) {
      return kAbsent;
    }
    // The length counts the terminator, if there is one.
    std::size_t units = 0;
    // The bound is tested before the unit is read, so a value without a terminator is not overrun.
    while (units < length && text[units] != 0) {
      ++units;
    }
    return FromWide(text, units);
  }

  std::vector<unsigned char> info_;
};

TEST_F(VersionInformationTest, FixedPartNamesADllOfTheProjectVersion) {
  UINT length = 0;
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(Value(L"\\", length));
  ASSERT_NE(fixed, nullptr);
  ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
  // Only the flag bits set in the mask are valid; none of those may be set.
  EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u);
  // Each DWORD packs two 16-bit parts: version 1.2.3 gives 0x00010002 and 0x00030000, with the
  // fourth part 0.
  const DWORD high = (DTSTRING_VERSION_MAJOR << 16) | DTSTRING_VERSION_MINOR;
  const DWORD low = DTSTRING_VERSION_PATCH << 16;
  EXPECT_EQ(fixed->dwFileVersionMS, high);
  EXPECT_EQ(fixed->dwFileVersionLS, low);
  EXPECT_EQ(fixed->dwProductVersionMS, high);
  EXPECT_EQ(fixed->dwProductVersionLS, low);
}

TEST_F(VersionInformationTest, TranslationIsUsEnglishInUnicode) {
  UINT length = 0;
  const auto* words = static_cast<const WORD*>(Value(L"\\VarFileInfo\\Translation", length));
  ASSERT_NE(words, nullptr);
  // Four bytes are one language and code page pair, so a second translation would fail here.
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(words[0], 0x0409);
  EXPECT_EQ(words[1], 0x04B0);
}

TEST_F(VersionInformationTest, StringBlockHoldsTheStandardKeys) {
  const std::u16string version = FromNarrow(DTSTRING_VERSION_TEXT);
  const struct {
    const wchar_t* key;
    std::u16string expected;
  } values[] = {
      {L"FileDescription", u"Date Time String User Function Library"},
      {L"Comments", u""},
      {L"PrivateBuild", u""},
      {L"SpecialBuild", u""},
      {L"FileVersion", version},
      {L"ProductVersion", version},
      {L"OriginalFilename", u"dtstring.dll"},
  };
  for (const auto& value : values) {
    EXPECT_EQ(Text(value.key), value.expected)
        << "key " << std::string(value.key, value.key + wcslen(value.key));
  }
  // These need only exist; an empty value passes too.
  for (const wchar_t* key : {L"CompanyName", L"InternalName", L"LegalCopyright", L"ProductName"}) {
    EXPECT_NE(Text(key), kAbsent);
  }
}

// Whole seconds since 1601, the FILETIME origin.
long long SecondsOf(const FILETIME& time) {
  // FILETIME counts units of 100 nanoseconds, 10,000,000 to the second; the division drops the
  // fraction.
  return static_cast<long long>(ULARGE_INTEGER{{time.dwLowDateTime, time.dwHighDateTime}}.QuadPart /
                                10000000u);
}

// "BuildDate" is the time the library was linked, in UTC: SOURCE_DATE_EPOCH
// when the build had it set (the same variable in this test's
// environment), else a time shortly before the file was written.
TEST_F(VersionInformationTest, BuildDateIsTheTimeOfTheLink) {
  const std::u16string text = Text(L"BuildDate");
  const std::string date(text.begin(), text.end());
  std::smatch fields;
  ASSERT_TRUE(
      std::regex_match(date, fields, std::regex(R"((\d{4})/(\d{2})/(\d{2}):(\d{2}):(\d{2}):(\d{2}))")))
      << date;
  SYSTEMTIME time{};
  WORD* const parts[] = {&time.wYear, &time.wMonth, &time.wDay, &time.wHour, &time.wMinute, &time.wSecond};
  // fields[0] is the whole match, so the year is in fields[1]. The order of `parts` must follow
  // the groups of the pattern.
  for (std::size_t field = 0; field < 6; ++field) {
    *parts[field] = static_cast<WORD>(std::stoi(fields[field + 1].str()));
  }
  FILETIME built_time;
  // Also rejects digits that form no date, such as month 13.
  ASSERT_TRUE(SystemTimeToFileTime(&time, &built_time)) << date;
  const long long built = SecondsOf(built_time);

  // 134,774 days of 86,400 seconds lie between 1601 and 1970.
  constexpr long long kUnixEpochIn1601Seconds = 11644473600;
  wchar_t epoch[32] = {};
  if (GetEnvironmentVariableW(L"SOURCE_DATE_EPOCH", epoch, 32) > 0) {
    EXPECT_EQ(built, std::wcstoll(epoch, nullptr, 10) + kUnixEpochIn1601Seconds) << date;
    return;
  }
  WIN32_FILE_ATTRIBUTE_DATA attributes;
  ASSERT_TRUE(GetFileAttributesExW((BuiltFolder() / kLibraryFile).wstring().c_str(), GetFileExInfoStandard,
                                   &attributes));
  const long long linked = SecondsOf(attributes.ftLastWriteTime);
  // Both times are UTC and cut to whole seconds, so equality is allowed. A build time an hour
  // behind, as from a local clock, would break the lower bound.
  EXPECT_LE(built, linked) << date;
  EXPECT_GE(built, linked - 300) << date << ": more than five minutes before the file was written";
}

} // namespace
