#include "elf_section.h"

#include <cstring>

namespace {

// ELF64 header and section header fields used here.
constexpr unsigned char kMagic[4] = {0x7F, 'E', 'L', 'F'};
constexpr std::size_t kClassByte = 4;
constexpr std::size_t kDataByte = 5;
constexpr unsigned char kClass64 = 2;
constexpr unsigned char kLittleEndian = 1;
constexpr std::size_t kHeaderSize = 64;
constexpr std::size_t kSectionTableOffset = 0x28; // u64
constexpr std::size_t kSectionEntrySize = 0x3A;   // u16
constexpr std::size_t kSectionCount = 0x3C;       // u16
constexpr std::size_t kNamesIndex = 0x3E;         // u16
constexpr std::size_t kSectionHeaderSize = 64;
constexpr std::size_t kSectionName = 0;    // u32, into the names section
constexpr std::size_t kSectionType = 4;    // u32
constexpr std::size_t kSectionOffset = 24; // u64
constexpr std::size_t kSectionSize = 32;   // u64
constexpr uint32_t kNoBits = 8;
// Far more than any library has; bounds what a damaged file can make us read.
constexpr std::size_t kMaxSections = 4096;
constexpr uint64_t kMaxNamesSize = 1 << 20;
// Longer than any name looked for, terminator included.
constexpr std::size_t kMaxNameBytes = 64;

template <typename T> T Load(const unsigned char* bytes, std::size_t offset) {
  T value;
  std::memcpy(&value, bytes + offset, sizeof value);
  return value;
}

bool Contains(uint64_t fileSize, uint64_t offset, uint64_t size) {
  return offset <= fileSize && size <= fileSize - offset;
}

// An empty read succeeds without asking the source (its buffer may be null).
bool ReadBytes(const ByteSource& source, uint64_t offset, void* out, std::size_t count) {
  return Contains(source.size, offset, count) && (count == 0 || source.read(source, offset, out, count));
}

FileRange SectionRange(const unsigned char* header) {
  return {Load<uint64_t>(header, kSectionOffset), Load<uint64_t>(header, kSectionSize)};
}

} // namespace

// The section headers are read one at a time, and of the names section
// only as many bytes as the name looked for: nothing is allocated.
bool FindElfSection(const ByteSource& source, const char* name, FileRange& range) {
  const std::size_t nameBytes = std::strlen(name) + 1;
  unsigned char header[kHeaderSize];
  if (nameBytes > kMaxNameBytes || !ReadBytes(source, 0, header, sizeof header) ||
      std::memcmp(header, kMagic, sizeof kMagic) != 0 || header[kClassByte] != kClass64 ||
      header[kDataByte] != kLittleEndian) {
    return false;
  }
  const auto tableOffset = Load<uint64_t>(header, kSectionTableOffset);
  const auto entrySize = Load<uint16_t>(header, kSectionEntrySize);
  const auto count = Load<uint16_t>(header, kSectionCount);
  const auto namesIndex = Load<uint16_t>(header, kNamesIndex);
  if (entrySize < kSectionHeaderSize || count == 0 || count > kMaxSections || namesIndex >= count ||
      !Contains(source.size, tableOffset, uint64_t{count} * entrySize)) {
    return false;
  }
  unsigned char section[kSectionHeaderSize];
  if (!ReadBytes(source, tableOffset + uint64_t{namesIndex} * entrySize, section, sizeof section)) {
    return false;
  }
  const FileRange names = SectionRange(section);
  if (names.size > kMaxNamesSize || !Contains(source.size, names.offset, names.size)) {
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!ReadBytes(source, tableOffset + i * entrySize, section, sizeof section)) {
      return false;
    }
    const auto nameOffset = Load<uint32_t>(section, kSectionName);
    // The name and its terminator must both lie inside the names section.
    char candidate[kMaxNameBytes];
    if (nameOffset >= names.size || names.size - nameOffset < nameBytes ||
        !ReadBytes(source, names.offset + nameOffset, candidate, nameBytes) ||
        std::memcmp(candidate, name, nameBytes) != 0) {
      continue;
    }
    const FileRange found = SectionRange(section);
    if (Load<uint32_t>(section, kSectionType) == kNoBits ||
        !Contains(source.size, found.offset, found.size)) {
      return false;
    }
    range = found;
    return true;
  }
  return false;
}
