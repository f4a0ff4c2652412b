// Line tables on Windows: the string-table resources of a module. The
// owner's file is the loaded library itself; a resource module is mapped
// as an image resource and data file only, so its code never runs and its
// imports are never resolved.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "line_table.h"

static_assert(sizeof(wchar_t) == 2, "Windows wide text is 16-bit");

struct LineTable {
  HMODULE module = nullptr;
  LANGID language = 0;
  bool mapped = false; // mapped here, so released on close
  std::wstring folder; // with its trailing separator; only the owner's table needs it
};

namespace {

// The library's own string table is English (United States).
constexpr LANGID kOwnLanguage = 1033;
constexpr int32_t kLinesPerBlock = 16;
constexpr WORD kStringTableType = 6; // RT_STRING
constexpr DWORD kMaxPathUnits = 32768;

std::wstring ModulePath(HMODULE module) {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) {
      return std::wstring();
    }
    if (length < path.size()) {
      return std::wstring(path.data(), length);
    }
    if (path.size() >= kMaxPathUnits) {
      return std::wstring();
    }
    path.resize(path.size() * 2);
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

} // namespace

LineTable* OpenOwnerTable(void* owner) {
  const std::wstring path = ModulePath(static_cast<HMODULE>(owner));
  const std::size_t separator = path.find_last_of(L"\\/");
  if (separator == std::wstring::npos) {
    return nullptr;
  }
  return new LineTable{static_cast<HMODULE>(owner), kOwnLanguage, false, path.substr(0, separator + 1)};
}

LineTable* OpenSiblingTable(const LineTable& owner, const std::u16string& fileName, uint16_t language) {
  auto table = std::make_unique<LineTable>();
  const std::wstring path = owner.folder + std::wstring(fileName.begin(), fileName.end());
  table->module =
      LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (table->module == nullptr) {
    return nullptr;
  }
  table->language = language;
  table->mapped = true;
  return table.release();
}

bool FindLine(const LineTable& table, int32_t id, std::u16string_view& line) {
  if (id <= 0 || id > 0xFFFF) {
    return false;
  }
  const auto block = static_cast<WORD>(id / kLinesPerBlock + 1);
  HRSRC resource = FindResourceExW(table.module, MAKEINTRESOURCEW(kStringTableType), MAKEINTRESOURCEW(block),
                                   table.language);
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
  if (table != nullptr && table->mapped) {
    FreeLibrary(table->module);
  }
  delete table;
}
