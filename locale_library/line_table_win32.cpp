// Line tables on Windows: the string-table resources of a module. The
// owner's file is the loaded library itself; a resource module is mapped
// as an image resource and data file only, so its code never runs and its
// imports are never resolved.
#include <windows.h>

#include <cstdlib>

#include "line_table.h"

static_assert(sizeof(wchar_t) == 2, "Windows wide text is 16-bit");

struct LineTable {
  HMODULE module;
  LANGID language;
  bool mapped;     // mapped here, so released on close
  wchar_t* folder; // with its trailing separator; only the owner's table has one
  std::size_t folderUnits;
};

namespace {

// The library's own string table is English (United States).
constexpr LANGID kOwnLanguage = 1033;
constexpr int32_t kLinesPerBlock = 16;
constexpr WORD kStringTableType = 6; // RT_STRING
constexpr DWORD kMaxPathUnits = 32768;

// The module's full file name in a block of its own, or null; the block
// grows until the name fits, up to the longest path Windows has.
wchar_t* ModulePath(HMODULE module, DWORD& length) {
  for (DWORD units = MAX_PATH;; units *= 2) {
    auto* path = static_cast<wchar_t*>(std::malloc(units * sizeof(wchar_t)));
    if (path == nullptr) {
      return nullptr;
    }
    length = GetModuleFileNameW(module, path, units);
    if (length > 0 && length < units) {
      return path;
    }
    std::free(path);
    if (length == 0 || units >= kMaxPathUnits) {
      return nullptr;
    }
  }
}

// A string-table block holds 16 counted strings back to back; an absent
// string has the count 0.
bool FindInBlock(const char16_t* units, std::size_t count, int32_t index, std::u16string_view& line) {
  std::size_t at = 0;
  for (int32_t skipped = 0; skipped < index; ++skipped) {
    if (at >= count) {
      return false;
    }
    at += 1 + std::size_t{units[at]};
  }
  if (at >= count || units[at] == 0 || units[at] > count - at - 1) {
    return false;
  }
  line = std::u16string_view(units + at + 1, units[at]);
  return true;
}

// The string-table block that holds line `id` in the language.
HRSRC FindBlock(HMODULE module, LANGID language, int32_t id) {
  const auto block = static_cast<WORD>(id / kLinesPerBlock + 1);
  return FindResourceExW(module, MAKEINTRESOURCEW(kStringTableType), MAKEINTRESOURCEW(block), language);
}

LineTable* NewTable(HMODULE module, LANGID language, bool mapped) {
  auto* table = static_cast<LineTable*>(std::calloc(1, sizeof(LineTable)));
  if (table != nullptr) {
    table->module = module;
    table->language = language;
    table->mapped = mapped;
  }
  return table;
}

} // namespace

LineTable* OpenOwnerTable(void* owner) {
  DWORD length = 0;
  wchar_t* path = ModulePath(static_cast<HMODULE>(owner), length);
  if (path == nullptr) {
    return nullptr;
  }
  DWORD separator = length;
  while (separator > 0 && path[separator - 1] != L'\\' && path[separator - 1] != L'/') {
    --separator;
  }
  LineTable* table = separator > 0 ? NewTable(static_cast<HMODULE>(owner), kOwnLanguage, false) : nullptr;
  if (table == nullptr) {
    std::free(path);
    return nullptr;
  }
  path[separator] = 0;
  table->folder = path;
  table->folderUnits = separator;
  return table;
}

LineTable* OpenSiblingTable(const LineTable& owner, const char16_t* fileName, uint16_t language) {
  const std::u16string_view name(fileName);
  auto* path = static_cast<wchar_t*>(std::malloc((owner.folderUnits + name.size() + 1) * sizeof(wchar_t)));
  if (path == nullptr) {
    return nullptr;
  }
  for (std::size_t i = 0; i < owner.folderUnits; ++i) {
    path[i] = owner.folder[i];
  }
  for (std::size_t i = 0; i < name.size(); ++i) {
    path[owner.folderUnits + i] = static_cast<wchar_t>(name[i]);
  }
  path[owner.folderUnits + name.size()] = 0;
  HMODULE module = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  std::free(path);
  // A module without the block of the first line holds no table for the
  // language, and the next module chosen is tried instead.
  if (module == nullptr || FindBlock(module, language, 1) == nullptr) {
    if (module != nullptr) {
      FreeLibrary(module);
    }
    return nullptr;
  }
  LineTable* table = NewTable(module, language, true);
  if (table == nullptr) {
    FreeLibrary(module);
  }
  return table;
}

bool FindLine(const LineTable& table, int32_t id, std::u16string_view& line) {
  if (id <= 0 || id > 0xFFFF) {
    return false;
  }
  HRSRC resource = FindBlock(table.module, table.language, id);
  if (resource == nullptr) {
    return false;
  }
  const void* data = LockResource(LoadResource(table.module, resource));
  if (data == nullptr) {
    return false;
  }
  const std::size_t count = SizeofResource(table.module, resource) / sizeof(char16_t);
  return FindInBlock(static_cast<const char16_t*>(data), count, id % kLinesPerBlock, line);
}

void CloseLineTable(LineTable* table) {
  if (table == nullptr) {
    return;
  }
  if (table->mapped) {
    FreeLibrary(table->module);
  }
  std::free(table->folder);
  std::free(table);
}
