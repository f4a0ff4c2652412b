// The string sections of the built ELF files, read as the locale library
// reads them, and what a damaged file or table does to the reader: no
// section, no line, and never a read outside the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "elf_section.h"
#include "expected_lines.h"
#include "installed_files.h"
#include "resources/packed_lines.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes ReadBuilt(const char* file) {
  // A file that cannot be opened yields no bytes and no failure here; the checks that follow in
  // the tests report it.
  std::ifstream in(BuiltFolder() / file, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads from memory and fails the test on any read outside the bytes.
bool ReadMemory(const ByteSource& source, uint64_t offset, void* out, std::size_t count) {
  const auto& bytes = *static_cast<const Bytes*>(source.context);
  // The offset is tested first so that the subtraction cannot wrap. Adding instead could: offset
  // UINT64_MAX - 16 plus 64 wraps to 47 and would pass.
  if (offset > bytes.size() || count > bytes.size() - offset) {
    // Returning false alone would look like an ordinary "no section"; the failure makes the bad
    // read itself visible.
    ADD_FAILURE() << "read of " << count << " bytes at " << offset << " outside " << bytes.size();
    return false;
  }
  std::memcpy(out, bytes.data() + offset, count);
  return true;
}

bool FindStrings(const Bytes& bytes, FileRange& range) {
  const ByteSource source{bytes.size(), ReadMemory, &bytes};
  return FindElfSection(source, DTSTRING_STRINGS_SECTION, range);
}

std::vector<char16_t> Units(const Bytes& bytes, const FileRange& range) {
  // The range counts bytes, the table two-byte units; an odd last byte is left out. Copying also
  // gives aligned units whatever the offset in the file. The range must lie inside `bytes`, as
  // nothing here checks it.
  std::vector<char16_t> units(static_cast<std::size_t>(range.size / 2));
  std::memcpy(units.data(), bytes.data() + range.offset, units.size() * 2);
  return units;
}

void ExpectTableLines(const std::string& file, const DescriptionLines& expected) {
  const Bytes bytes = ReadBuilt(file.c_str());
  FileRange range{};
  ASSERT_TRUE(FindStrings(bytes, range)) << file;
  const std::vector<char16_t> units = Units(bytes, range);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    std::u16string_view line;
    ASSERT_TRUE(packed_lines::Find(units.data(), units.size(), static_cast<char16_t>(i + 1), line)) << i + 1;
    EXPECT_EQ(std::u16string(line), expected[i]) << file << ", id " << i + 1;
  }
  std::u16string_view line;
  const auto after = static_cast<char16_t>(expected.size() + 1);
  EXPECT_FALSE(packed_lines::Find(units.data(), units.size(), after, line))
      << file << " has no id " << +after;
}

TEST(ElfStringSectionTest, BuiltFilesCarryTheirLanguagesLines) {
  ExpectTableLines(kLibraryFile, kEnglishLines);
  for (const ModuleLanguage& language : kModuleLanguages) {
    ExpectTableLines(ModuleFile(language.locale), *language.lines);
  }
}

template <typename T> void Put(Bytes& bytes, std::size_t offset, T value) {
  // No bounds check, and the width written is that of T. Callers name T for this reason: a plain
  // int at kEntrySize would write four bytes and overwrite kCount as well.
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// ELF64 header fields.
constexpr std::size_t kClass = 4, kData = 5, kSectionTable = 0x28, kEntrySize = 0x3A, kCount = 0x3C,
                      kNames = 0x3E;

// The section header of the names section, and where in it a name is.
std::size_t NamesHeader(const Bytes& bytes) {
  uint64_t table = 0;
  uint16_t entrySize = 0, names = 0;
  std::memcpy(&table, bytes.data() + kSectionTable, sizeof table);
  std::memcpy(&entrySize, bytes.data() + kEntrySize, sizeof entrySize);
  std::memcpy(&names, bytes.data() + kNames, sizeof names);
  return static_cast<std::size_t>(table) + std::size_t{names} * entrySize;
}
constexpr std::size_t kSectionOffsetField = 24, kSectionSizeField = 32;
// The size of an ELF64 section header.
constexpr std::size_t kSectionHeaderBytes = 64;

// Cuts the names section a few bytes into the string section's name, so
// that the name runs past its end.
void CutNamesInsideTheName(Bytes& bytes) {
  const std::size_t header = NamesHeader(bytes);
  uint64_t offset = 0;
  std::memcpy(&offset, bytes.data() + header + kSectionOffsetField, sizeof offset);
  const auto names = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
  const std::string name = DTSTRING_STRINGS_SECTION;
  const auto at = std::search(names, bytes.end(), name.begin(), name.end());
  ASSERT_NE(at, bytes.end());
  // Four bytes of the name stay inside the section. The rest is still in the file, so a reader
  // that ignored the section's size would find the name and fail the test.
  Put<uint64_t>(bytes, header + kSectionSizeField, static_cast<uint64_t>(at - names) + 4);
}

struct Damage {
  const char* name;
  std::function<void(Bytes&)> apply;
};

TEST(ElfStringSectionTest, DamagedHeadersHideTheSection) {
  // Rows sit next to limits: 63 bytes is one short of the ELF64 header, 32-byte entries are half a
  // section header, and a table offset of UINT64_MAX - 16 wraps when a length is added. The row
  // without the last byte counts on a file whose last byte the reader needs, such as one that ends
  // with its section table.
  const Damage damages[] = {
      {"empty file", [](Bytes& b) { b.clear(); }},
      {"shorter than the header", [](Bytes& b) { b.resize(63); }},
      {"first half only", [](Bytes& b) { b.resize(b.size() / 2); }},
      {"last byte missing", [](Bytes& b) { b.pop_back(); }},
      {"no magic", [](Bytes& b) { b[1] = 'X'; }},
      {"32-bit class", [](Bytes& b) { b[kClass] = 1; }},
      {"big-endian", [](Bytes& b) { b[kData] = 2; }},
      {"table at the end", [](Bytes& b) { Put<uint64_t>(b, kSectionTable, b.size()); }},
      {"table offset wraps", [](Bytes& b) { Put<uint64_t>(b, kSectionTable, UINT64_MAX - 16); }},
      {"short entries", [](Bytes& b) { Put<uint16_t>(b, kEntrySize, 32); }},
      {"huge entries", [](Bytes& b) { Put<uint16_t>(b, kEntrySize, 0xFFFF); }},
      {"no sections", [](Bytes& b) { Put<uint16_t>(b, kCount, 0); }},
      {"too many sections", [](Bytes& b) { Put<uint16_t>(b, kCount, 0xFFFF); }},
      {"names index out of range", [](Bytes& b) { Put<uint16_t>(b, kNames, 0xFFFF); }},
      {"names beyond the file",
       [](Bytes& b) { Put<uint64_t>(b, NamesHeader(b) + kSectionOffsetField, b.size()); }},
      {"names cut inside the name", CutNamesInsideTheName},
  };
  const Bytes intact = ReadBuilt(kGermanModuleFile);
  FileRange range{};
  // Without this check, a file that never had the section would let the damage rows pass.
  ASSERT_TRUE(FindStrings(intact, range));
  for (const Damage& damage : damages) {
    Bytes bytes = intact;
    damage.apply(bytes);
    EXPECT_FALSE(FindStrings(bytes, range)) << damage.name;
  }
}

// Random bytes anywhere in the section table, the names or the header:
// the reader may or may not find a section, but only ever inside the file.
TEST(ElfStringSectionTest, RandomDamageNeverReachesOutsideTheFile) {
  const Bytes intact = ReadBuilt(kGermanModuleFile);
  ASSERT_GT(intact.size(), 64u);
  uint64_t tableOffset = 0;
  std::memcpy(&tableOffset, intact.data() + kSectionTable, sizeof tableOffset);
  // Keeps the remainder in the loop from dividing by zero and the subtraction from wrapping.
  ASSERT_LT(tableOffset, intact.size());
  // With the fixed seed, a reported trial number leads to the same bytes again.
  std::mt19937 random(20240229);
  for (int trial = 0; trial < 3000; ++trial) {
    Bytes bytes = intact;
    for (int flip = 0; flip < 4; ++flip) {
      // Mostly the section table, sometimes the header or any byte.
      const std::size_t region = random() % 4;
      // Region 0 hits the 64-byte header, 1 any byte, 2 and 3 the span from the section table to
      // the end, so about half of the changes are aimed there.
      const std::size_t at = region == 0   ? random() % 64
                             : region == 1 ? random() % bytes.size()
                                           : tableOffset + random() % (bytes.size() - tableOffset);
      bytes[at] = static_cast<unsigned char>(random());
    }
    FileRange range{};
    // Either answer is allowed. ReadMemory already fails on a stray read; the returned range needs
    // its own check, as a caller would go on to read it.
    if (FindStrings(bytes, range)) {
      EXPECT_TRUE(range.offset <= bytes.size() && range.size <= bytes.size() - range.offset)
          << "trial " << trial;
    }
    if (HasFailure()) {
      FAIL() << "trial " << trial;
    }
  }
}

// Where the string section's name starts in the file, and its header.
struct NamedSection {
  std::size_t name;
  std::size_t header;
};

// Walks the headers with no checks of its own, so it needs an intact file; the rows call it before
// they change anything.
NamedSection StringSection(const Bytes& bytes) {
  const std::size_t namesHeader = NamesHeader(bytes);
  uint64_t names = 0, table = 0;
  uint16_t entrySize = 0, count = 0;
  std::memcpy(&names, bytes.data() + namesHeader + kSectionOffsetField, sizeof names);
  std::memcpy(&table, bytes.data() + kSectionTable, sizeof table);
  std::memcpy(&entrySize, bytes.data() + kEntrySize, sizeof entrySize);
  std::memcpy(&count, bytes.data() + kCount, sizeof count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t header = static_cast<std::size_t>(table) + i * entrySize;
    uint32_t name = 0;
    std::memcpy(&name, bytes.data() + header, sizeof name);
    const auto* at = reinterpret_cast<const char*>(bytes.data() + names + name);
    // Compares up to the terminator, so a longer or shorter name does not match.
    if (std::strcmp(at, DTSTRING_STRINGS_SECTION) == 0) {
      return {static_cast<std::size_t>(names + name), header};
    }
  }
  ADD_FAILURE() << "no string section";
  return {0, 0};
}

constexpr std::size_t kSectionTypeField = 4;
// ELF's NOBITS type marks a section that takes up no bytes in the file, as .bss does, so its
// offset and size describe nothing to read.
constexpr uint32_t kNoBitsType = 8;
constexpr std::size_t kNameLength = sizeof DTSTRING_STRINGS_SECTION - 1;

struct SectionCase {
  const char* name;
  std::function<void(Bytes&)> apply;
  bool found;
};

// Only a section of file bytes with exactly the name is the table; a names
// section that ends right after the name's terminator still names it.
TEST(ElfStringSectionTest, TheTableIsTheSectionOfExactlyThatNameWithBytesInTheFile) {
  // The renames change one byte: at kNameLength - 1 the last letter, at kNameLength the
  // terminator, whose loss joins the name to the text after it.
  const SectionCase cases[] = {
      {"as built", [](Bytes&) {}, true},
      {"type NOBITS",
       [](Bytes& b) { Put<uint32_t>(b, StringSection(b).header + kSectionTypeField, kNoBitsType); }, false},
      {"named dtstring.stringz", [](Bytes& b) { b[StringSection(b).name + kNameLength - 1] = 'z'; }, false},
      {"named one letter short", [](Bytes& b) { b[StringSection(b).name + kNameLength - 1] = 0; }, false},
      {"named one letter longer", [](Bytes& b) { b[StringSection(b).name + kNameLength] = 'x'; }, false},
      {"names section ending at the name's terminator",
       [](Bytes& b) {
         const std::size_t header = NamesHeader(b);
         uint64_t names = 0;
         std::memcpy(&names, b.data() + header + kSectionOffsetField, sizeof names);
         // The smallest size that still holds the whole name and its terminator: 16 letters
         // starting 100 bytes into the section give 100 + 16 + 1 = 117.
         Put<uint64_t>(b, header + kSectionSizeField, StringSection(b).name + kNameLength + 1 - names);
       },
       true},
  };
  const Bytes intact = ReadBuilt(kGermanModuleFile);
  for (const SectionCase& row : cases) {
    Bytes bytes = intact;
    row.apply(bytes);
    FileRange range{};
    EXPECT_EQ(FindStrings(bytes, range), row.found) << row.name;
  }
}

// A file of `count` section headers `entrySize` bytes apart: the names
// section first, the string section last, the others empty and named
// alike. One more header's room of zero bytes follows the table.
Bytes FileWithSections(std::size_t count, std::size_t entrySize = kSectionHeaderBytes) {
  const std::string names = std::string("\0other\0", 7) + DTSTRING_STRINGS_SECTION + '\0';
  constexpr std::size_t kHeader = 64, kOther = 1, kStrings = 7;
  const std::size_t namesAt = kHeader, table = kHeader + names.size() + 8 - names.size() % 8;
  Bytes bytes(table + (count + 1) * entrySize);
  const unsigned char ident[] = {0x7F, 'E', 'L', 'F', 2, 1, 1};
  std::memcpy(bytes.data(), ident, sizeof ident);
  std::memcpy(bytes.data() + namesAt, names.data(), names.size());
  Put<uint64_t>(bytes, kSectionTable, table);
  Put<uint16_t>(bytes, kEntrySize, static_cast<uint16_t>(entrySize));
  Put<uint16_t>(bytes, kCount, static_cast<uint16_t>(count));
  Put<uint16_t>(bytes, kNames, 0);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t header = table + i * entrySize;
    Put<uint32_t>(bytes, header, i == 0 ? 0 : i + 1 == count ? kStrings : kOther);
    Put<uint64_t>(bytes, header + kSectionOffsetField, namesAt);
    Put<uint64_t>(bytes, header + kSectionSizeField, i == 0 ? names.size() : 0);
  }
  return bytes;
}

// The reader walks at most 4096 section headers: a file with more has no
// section at all, however many it claims.
TEST(ElfStringSectionTest, FilesOfUpTo4096SectionsAreRead) {
  // 4096 and 4097 are the two sides of the limit; 65535 is the most a 16-bit count can hold. The
  // string section comes last, so finding it takes a walk over all the headers.
  const std::pair<std::size_t, bool> cases[] = {{2, true},     {4095, true},   {4096, true},
                                                {4097, false}, {60000, false}, {65535, false}};
  for (const auto& [count, found] : cases) {
    FileRange range{};
    EXPECT_EQ(FindStrings(FileWithSections(count), range), found) << count << " sections";
  }
}

struct MadeFileCase {
  const char* name;
  std::size_t entrySize;
  std::function<void(Bytes&)> apply;
  bool found;
};

// A made file of three sections that is found as made, and each fault of
// its header or section table that hides the section although every
// header the reader needs still lies in the file.
TEST(ElfStringSectionTest, MalformedSectionTablesHideTheSection) {
  const MadeFileCase cases[] = {
      {"as made", kSectionHeaderBytes, [](Bytes&) {}, true},
      {"headers one byte short", kSectionHeaderBytes - 1, [](Bytes&) {}, false},
      {"ELF data byte 0", kSectionHeaderBytes, [](Bytes& b) { b[kData] = 0; }, false},
      {"table running one byte past the end of the file", kSectionHeaderBytes,
       [](Bytes& b) {
         Put<uint16_t>(b, kCount, 4);
         b.pop_back();
       },
       false},
      {"string section one header past the table", kSectionHeaderBytes,
       [](Bytes& b) { Put<uint16_t>(b, kCount, 2); }, false},
  };
  for (const MadeFileCase& row : cases) {
    Bytes bytes = FileWithSections(3, row.entrySize);
    row.apply(bytes);
    FileRange range{};
    EXPECT_EQ(FindStrings(bytes, range), row.found) << row.name;
  }
}

// Reads from memory, except that a read at `failingAt` fails.
struct FailingRead {
  const Bytes* bytes;
  uint64_t failingAt;
};

bool ReadFailingAt(const ByteSource& source, uint64_t offset, void* out, std::size_t count) {
  const auto& failing = *static_cast<const FailingRead*>(source.context);
  const ByteSource memory{source.size, ReadMemory, failing.bytes};
  return offset != failing.failingAt && ReadMemory(memory, offset, out, count);
}

// A read that fails (an I/O error) on any section header, the names
// section's, another's or the string section's own, finds no section.
TEST(ElfStringSectionTest, FailedReadOfASectionHeaderFindsNothing) {
  constexpr std::size_t kCountMade = 3;
  const Bytes bytes = FileWithSections(kCountMade);
  uint64_t table = 0;
  std::memcpy(&table, bytes.data() + kSectionTable, sizeof table);
  for (std::size_t i = 0; i < kCountMade; ++i) {
    const FailingRead failing{&bytes, table + i * kSectionHeaderBytes};
    const ByteSource source{bytes.size(), ReadFailingAt, &failing};
    FileRange range{};
    EXPECT_FALSE(FindElfSection(source, DTSTRING_STRINGS_SECTION, range)) << "header " << i << " unread";
  }
}

struct TableCase {
  const char* name;
  std::u16string units;
  char16_t id;
  bool found;
  std::u16string line;
};

TEST(PackedLinesTest, FindStopsAtTheEndOfATableOrWhereItBreaksOff) {
  // A table is a run of id, length, then that many units; id 0 closes it. In {2, 0, 1, 2, 'b',
  // 'c', 0}, id 2 has no units, so the next line starts at place 2: id 1, length 2, "bc". A length
  // that runs past the end means no line.
  const TableCase cases[] = {
      {"empty", {}, 1, false, u""},
      {"id alone", {1}, 1, false, u""},
      {"length past the end", {1, 5, u'a', u'b'}, 1, false, u""},
      {"found", {1, 1, u'a', 0}, 1, true, u"a"},
      {"second line", {2, 0, 1, 2, u'b', u'c', 0}, 1, true, u"bc"},
      {"empty line", {1, 0, 0}, 1, true, u""},
      {"ends without closing id", {1, 1, u'a'}, 2, false, u""},
      {"closing id hides the rest", {0, 1, 1, u'a'}, 1, false, u""},
      {"later line broken off", {1, 1, u'a', 2, 9, u'b'}, 2, false, u""},
  };
  for (const TableCase& row : cases) {
    std::u16string_view line;
    EXPECT_EQ(packed_lines::Find(row.units.data(), row.units.size(), row.id, line), row.found) << row.name;
    if (row.found) {
      EXPECT_EQ(std::u16string(line), row.line) << row.name;
    }
  }
}

} // namespace
