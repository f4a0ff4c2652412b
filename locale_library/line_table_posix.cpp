// Line tables on Linux: the string section of an ELF file, read from the
// file as plain data. The owner handle is the load address of the calling
// library; dladdr turns it back into that library's file.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "elf_section.h"
#include "line_table.h"
#include "resources/packed_lines.h"

struct LineTable {
  char16_t* units;       // the packed table; null when the file has none
  std::size_t count;     // units in it
  char folder[PATH_MAX]; // with its trailing '/'; only the owner's table has one
};

namespace {

// A table of well over a thousand lines; bounds what a damaged file can
// make us allocate.
constexpr uint64_t kMaxTableBytes = 1 << 20;
constexpr std::u16string_view kWindowsEnding = u".dll";
constexpr char kEnding[] = ".so";

bool ReadFromFile(const ByteSource& source, uint64_t offset, void* out, std::size_t count) {
  const int file = *static_cast<const int*>(source.context);
  auto* bytes = static_cast<char*>(out);
  while (count > 0) {
    const ssize_t got = pread(file, bytes, count, static_cast<off_t>(offset));
    if (got <= 0) {
      return false;
    }
    bytes += got;
    offset += static_cast<uint64_t>(got);
    count -= static_cast<std::size_t>(got);
  }
  return true;
}

bool ReadStringSection(int file, LineTable& table) {
  struct stat status {};
  if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
    return false;
  }
  const ByteSource source{static_cast<uint64_t>(status.st_size), ReadFromFile, &file};
  FileRange range{};
  if (!FindElfSection(source, DTSTRING_STRINGS_SECTION, range) || range.size > kMaxTableBytes ||
      range.size % sizeof(char16_t) != 0) {
    return false;
  }
  const auto bytes = static_cast<std::size_t>(range.size);
  // One unit more than the table, so that an empty table is a block too.
  table.units = static_cast<char16_t*>(std::malloc(bytes + sizeof(char16_t)));
  if (table.units == nullptr || !ReadFromFile(source, range.offset, table.units, bytes)) {
    std::free(table.units);
    table.units = nullptr;
    return false;
  }
  table.count = bytes / sizeof(char16_t);
  return true;
}

// Reads the string section of the regular file at `path` into `table`;
// false when the file is missing, is no regular file, or holds no readable
// table.
bool ReadStringSection(const char* path, LineTable& table) {
  // O_NONBLOCK: a FIFO in the folder must not hang the caller.
  const int file = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (file < 0) {
    return false;
  }
  const bool read = ReadStringSection(file, table);
  close(file);
  return read;
}

// Resource modules are named for Windows ("mirzel%L.dll"); here the same
// module ends in ".so". The name is a bare ASCII name, so each unit is one
// byte. Null when the path would be too long for the platform.
char* SiblingPath(const LineTable& owner, std::u16string_view name) {
  const char* ending = "";
  if (name.size() >= kWindowsEnding.size() &&
      std::u16string_view(name.data() + name.size() - kWindowsEnding.size(), kWindowsEnding.size()) ==
          kWindowsEnding) {
    name.remove_suffix(kWindowsEnding.size());
    ending = kEnding;
  }
  const std::size_t folder = std::strlen(owner.folder);
  const std::size_t endingLength = std::strlen(ending);
  const std::size_t length = folder + name.size() + endingLength;
  if (length >= PATH_MAX) {
    return nullptr;
  }
  auto* path = static_cast<char*>(std::malloc(length + 1));
  if (path == nullptr) {
    return nullptr;
  }
  std::memcpy(path, owner.folder, folder);
  for (std::size_t i = 0; i < name.size(); ++i) {
    path[folder + i] = static_cast<char>(name[i]);
  }
  std::memcpy(path + folder + name.size(), ending, endingLength + 1);
  return path;
}

} // namespace

LineTable* OpenOwnerTable(void* owner) {
  Dl_info info{};
  char resolved[PATH_MAX];
  if (dladdr(owner, &info) == 0 || info.dli_fname == nullptr ||
      realpath(info.dli_fname, resolved) == nullptr) {
    return nullptr;
  }
  auto* table = static_cast<LineTable*>(std::calloc(1, sizeof(LineTable)));
  if (table == nullptr) {
    return nullptr;
  }
  const char* separator = std::strrchr(resolved, '/');
  const std::size_t folder = separator != nullptr ? static_cast<std::size_t>(separator - resolved) + 1 : 0;
  std::memcpy(table->folder, resolved, folder);
  table->folder[folder] = 0;
  ReadStringSection(resolved, *table);
  return table;
}

LineTable* OpenSiblingTable(const LineTable& owner, const char16_t* fileName, uint16_t) {
  char* path = SiblingPath(owner, fileName);
  if (path == nullptr) {
    return nullptr;
  }
  auto* table = static_cast<LineTable*>(std::calloc(1, sizeof(LineTable)));
  if (table != nullptr && !ReadStringSection(path, *table)) {
    std::free(table);
    table = nullptr;
  }
  std::free(path);
  return table;
}

bool FindLine(const LineTable& table, int32_t id, std::u16string_view& line) {
  return id > 0 && id <= 0xFFFF && table.units != nullptr &&
         packed_lines::Find(table.units, table.count, static_cast<char16_t>(id), line);
}

void CloseLineTable(LineTable* table) {
  if (table != nullptr) {
    std::free(table->units);
    std::free(table);
  }
}
