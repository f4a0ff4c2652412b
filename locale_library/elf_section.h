// Finds a named section in a 64-bit little-endian ELF file, reading the
// file only through `read`. Every offset and size taken from the file is
// checked against the file's size before it is used, so a truncated or
// malformed file simply has no such section.
#pragma once

#include <cstddef>
#include <cstdint>

struct ByteSource {
  uint64_t size;
  // Reads exactly `count` bytes at `offset` (inside the file) into `out`.
  bool (*read)(const ByteSource& source, uint64_t offset, void* out, std::size_t count);
  const void* context;
};

struct FileRange {
  uint64_t offset;
  uint64_t size;
};

// The bytes of the section `name` (at most 63 bytes long) that lie in the
// file (not an empty NOBITS section); false when there is none.
bool FindElfSection(const ByteSource& source, const char* name, FileRange& range);
