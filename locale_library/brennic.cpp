// Stand-in for the maker's locale library: a handle names the caller's
// module and a file-name pattern; a string is taken from the resource
// module for the locale, lying beside the caller, or else from the caller's
// own English table.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "host_interface/locale_library.h"
#include "line_table.h"
#include "module_choice.h"

namespace {

// What OpenResourceModule's second and fourth arguments must be; other
// values are refused rather than given a meaning.
constexpr int32_t kReserved = 0;
constexpr int32_t kFlags = 1;
constexpr std::u16string_view kLocaleField = u"%L";

struct ResourceModule {
  LineTable* own = nullptr;
  std::u16string pattern;
  bool selected = false; // `locale` and `localized` hold a choice
  uint16_t locale = 0;
  LineTable* localized = nullptr; // the module for `locale`; null: none
};

bool IsNameUnit(char16_t unit) {
  return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9') ||
         unit == u'.' || unit == u'_' || unit == u'-';
}

bool IsBareName(std::u16string_view part) { return std::all_of(part.begin(), part.end(), IsNameUnit); }

// A pattern is a bare file name around exactly one "%L": no folder, no
// drive, nothing that a file system reads specially, so the expanded name
// can only ever name a file in the caller's folder.
bool IsValidPattern(std::u16string_view pattern) {
  const std::size_t field = pattern.find(kLocaleField);
  return field != std::u16string_view::npos && IsBareName(pattern.substr(0, field)) &&
         IsBareName(pattern.substr(field + kLocaleField.size()));
}

std::u16string Decimal(uint16_t value) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
    value = static_cast<uint16_t>(value / 10);
  } while (value != 0);
  return digits;
}

// The locale reaches the file name only as its decimal number.
std::u16string ExpandPattern(const std::u16string& pattern, uint16_t locale) {
  std::u16string name = pattern;
  name.replace(name.find(kLocaleField), kLocaleField.size(), Decimal(locale));
  return name;
}

// Opens the first module that ChooseModules names for the locale, once,
// and keeps it until the locale changes; locale 0 names none and gets the
// owner's own lines.
const LineTable* LocalizedTable(ResourceModule& module, uint16_t locale) {
  if (!module.selected || module.locale != locale) {
    CloseLineTable(module.localized);
    module.localized = nullptr;
    module.selected = true;
    module.locale = locale;
    const ModuleChoices choices = ChooseModules(locale);
    for (int i = 0; i < choices.count && module.localized == nullptr; ++i) {
      const uint16_t choice = choices.locales[i];
      module.localized = OpenSiblingTable(*module.own, ExpandPattern(module.pattern, choice), choice);
    }
  }
  return module.localized;
}

std::u16string_view FindLocalizedLine(ResourceModule& module, uint16_t locale, int32_t id) {
  std::u16string_view line;
  const LineTable* localized = LocalizedTable(module, locale);
  if (localized != nullptr && FindLine(*localized, id, line)) {
    return line;
  }
  return FindLine(*module.own, id, line) ? line : std::u16string_view();
}

// At most capacity - 1 units and a terminator; a longer line is cut.
int32_t CopyLine(std::u16string_view line, char16_t* buffer, int32_t capacity) {
  const std::size_t units = line.size() < static_cast<std::size_t>(capacity - 1)
                                ? line.size()
                                : static_cast<std::size_t>(capacity - 1);
  line.copy(buffer, units);
  buffer[units] = 0;
  return static_cast<int32_t>(units);
}

std::u16string_view TextOf(const char16_t* text) {
  return text != nullptr ? std::u16string_view(text) : std::u16string_view();
}

} // namespace

extern "C" {

void* OpenResourceModule(void* owner, int32_t reserved, const char16_t* pattern, int32_t flags) {
  if (owner == nullptr || reserved != kReserved || flags != kFlags || !IsValidPattern(TextOf(pattern))) {
    return nullptr;
  }
  try {
    auto module = std::make_unique<ResourceModule>();
    module->pattern = pattern;
    module->own = OpenOwnerTable(owner);
    return module->own != nullptr ? module.release() : nullptr;
  } catch (...) {
    return nullptr;
  }
}

int32_t LoadResourceString(void* handle, uint32_t locale, int32_t id, char16_t* buffer, int32_t capacity) {
  if (buffer == nullptr || capacity <= 0) {
    return 0;
  }
  try {
    const std::u16string_view line =
        handle != nullptr
            ? FindLocalizedLine(*static_cast<ResourceModule*>(handle), static_cast<uint16_t>(locale), id)
            : std::u16string_view();
    return CopyLine(line, buffer, capacity);
  } catch (...) {
    return CopyLine(std::u16string_view(), buffer, capacity);
  }
}

int32_t CloseResourceModule(void* handle) {
  auto* module = static_cast<ResourceModule*>(handle);
  if (module != nullptr) {
    CloseLineTable(module->localized);
    CloseLineTable(module->own);
    delete module;
  }
  return 0;
}
}
