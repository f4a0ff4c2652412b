// Line tables on Linux: the string section of an ELF file, read from the
// file as plain data. The owner handle is the load address of the calling
// library; dladdr turns it back into that library's file.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "elf_section.h"
#include "line_table.h"
#include "resources/packed_lines.h"

struct LineTable {
  std::vector<char16_t> units; // the packed table; empty when the file has none
  std::string folder;          // with its trailing '/'; only the owner's table needs it
};

namespace {

// A table of well over a thousand lines; bounds what a damaged file can
// make us allocate.
constexpr uint64_t kMaxTableBytes = 1 << 20;
constexpr std::string_view kWindowsEnding = ".dll";
constexpr std::string_view kEnding = ".so";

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

bool ReadStringSection(int file, std::vector<char16_t>& units) {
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
  units.resize(static_cast<std::size_t>(range.size / sizeof(char16_t)));
  return ReadFromFile(source, range.offset, units.data(), static_cast<std::size_t>(range.size));
}

// Reads the string section of the regular file at `path`; false when the
// file is missing, is no regular file, or holds no readable table.
bool ReadStringSection(const std::string& path, std::vector<char16_t>& units) {
  // O_NONBLOCK: a FIFO in the folder must not hang the caller.
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (file < 0) {
    return false;
  }
  const bool read = ReadStringSection(file, units);
  close(file);
  return read;
}

// Resource modules are named for Windows ("mirzel%L.dll"); here the same
// module ends in ".so".
std::string LocalFileName(const std::u16string& fileName) {
  std::string name(fileName.begin(), fileName.end()); // a bare ASCII name
  if (name.size() >= kWindowsEnding.size() &&
      name.compare(name.size() - kWindowsEnding.size(), kWindowsEnding.size(), kWindowsEnding) == 0) {
    name.replace(name.size() - kWindowsEnding.size(), kWindowsEnding.size(), kEnding);
  }
  return name;
}

} // namespace

LineTable* OpenOwnerTable(void* owner) {
  Dl_info info{};
  char resolved[PATH_MAX];
  if (dladdr(owner, &info) == 0 || info.dli_fname == nullptr ||
      realpath(info.dli_fname, resolved) == nullptr) {
    return nullptr;
  }
  auto* table = new LineTable{};
  const std::string path = resolved;
  table->folder = path.substr(0, path.rfind('/') + 1);
  if (!ReadStringSection(path, table->units)) {
    table->units.clear();
  }
  return table;
}

LineTable* OpenSiblingTable(const LineTable& owner, const std::u16string& fileName, uint16_t) {
  std::vector<char16_t> units;
  if (!ReadStringSection(owner.folder + LocalFileName(fileName), units)) {
    return nullptr;
  }
  return new LineTable{std::move(units), {}};
}

bool FindLine(const LineTable& table, int32_t id, std::u16string_view& line) {
  return id > 0 && id <= 0xFFFF &&
         packed_lines::Find(table.units.data(), table.units.size(), static_cast<char16_t>(id), line);
}

void CloseLineTable(LineTable* table) { delete table; }
