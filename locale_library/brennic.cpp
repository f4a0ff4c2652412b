// Stand-in for the maker's locale library: a handle names the caller's
// module and a file-name pattern; a string is taken from the first
// resource module beside the caller that ChooseModules names for the
// locale (its own, else its language's), or else from the caller's own
// English table.
//
// A host may load and unload the library for every report, and with it
// this library, so nothing here may cost memory per load: it is plain C++
// on the C runtime (malloc, no exceptions, no standard containers), built
// without libstdc++, whose exception-handling start-up allocates a pool
// that is never given back.
#include <cstddef>
#include <cstdlib>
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
// The decimal digits of the largest 16-bit locale.
constexpr std::size_t kMaxLocaleDigits = 5;

struct ResourceModule {
  LineTable* own;
  char16_t* pattern; // terminated copy of the caller's pattern
  std::size_t field; // where "%L" starts in it
  bool selected;     // `locale` and `localized` hold a choice
  uint16_t locale;
  LineTable* localized; // the module for `locale`; null: none
};

bool IsNameUnit(char16_t unit) {
  return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9') ||
         unit == u'.' || unit == u'_' || unit == u'-';
}

// The parts of a pattern before and after the "%L" at `field`, made
// directly: substr may throw, and nothing here may.
std::u16string_view Before(std::u16string_view pattern, std::size_t field) { return {pattern.data(), field}; }
std::u16string_view After(std::u16string_view pattern, std::size_t field) {
  const std::size_t end = field + kLocaleField.size();
  return {pattern.data() + end, pattern.size() - end};
}

bool IsBareName(std::u16string_view part) {
  for (const char16_t unit : part) {
    if (!IsNameUnit(unit)) {
      return false;
    }
  }
  return true;
}

// A pattern is a bare file name around exactly one "%L": no folder, no
// drive, nothing that a file system reads specially, so the expanded name
// can only ever name a file in the caller's folder. `field` receives the
// position of "%L".
bool IsValidPattern(std::u16string_view pattern, std::size_t& field) {
  field = pattern.find(kLocaleField);
  return field != std::u16string_view::npos && IsBareName(Before(pattern, field)) &&
         IsBareName(After(pattern, field));
}

char16_t* CopyText(std::u16string_view text) {
  auto* copy = static_cast<char16_t*>(std::malloc((text.size() + 1) * sizeof(char16_t)));
  if (copy != nullptr) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      copy[i] = text[i];
    }
    copy[text.size()] = 0;
  }
  return copy;
}

// Writes the decimal digits of `value` at `out`; returns how many.
std::size_t WriteDecimal(uint16_t value, char16_t* out) {
  char16_t reversed[kMaxLocaleDigits];
  std::size_t count = 0;
  do {
    reversed[count++] = static_cast<char16_t>(u'0' + value % 10);
    value = static_cast<uint16_t>(value / 10);
  } while (value != 0);
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = reversed[count - 1 - i];
  }
  return count;
}

// Opens the resource module for `locale`: the pattern with "%L" replaced
// by the locale's decimal number, the only form in which the locale
// reaches the file name.
LineTable* OpenLocaleTable(const ResourceModule& module, uint16_t locale) {
  const std::u16string_view pattern(module.pattern);
  auto* name = static_cast<char16_t*>(
      std::malloc((pattern.size() - kLocaleField.size() + kMaxLocaleDigits + 1) * sizeof(char16_t)));
  if (name == nullptr) {
    return nullptr;
  }
  std::size_t at = 0;
  for (const char16_t unit : Before(pattern, module.field)) {
    name[at++] = unit;
  }
  at += WriteDecimal(locale, name + at);
  for (const char16_t unit : After(pattern, module.field)) {
    name[at++] = unit;
  }
  name[at] = 0;
  LineTable* table = OpenSiblingTable(*module.own, name, locale);
  std::free(name);
  return table;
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
      module.localized = OpenLocaleTable(module, choices.locales[i]);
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
  for (std::size_t i = 0; i < units; ++i) {
    buffer[i] = line[i];
  }
  buffer[units] = 0;
  return static_cast<int32_t>(units);
}

void FreeModule(ResourceModule* module) {
  CloseLineTable(module->localized);
  CloseLineTable(module->own);
  std::free(module->pattern);
  std::free(module);
}

} // namespace

extern "C" {

void* OpenResourceModule(void* owner, int32_t reserved, const char16_t* pattern, int32_t flags) {
  std::size_t field = 0;
  if (owner == nullptr || reserved != kReserved || flags != kFlags || pattern == nullptr ||
      !IsValidPattern(pattern, field)) {
    return nullptr;
  }
  auto* module = static_cast<ResourceModule*>(std::calloc(1, sizeof(ResourceModule)));
  if (module == nullptr) {
    return nullptr;
  }
  module->field = field;
  module->pattern = CopyText(pattern);
  module->own = module->pattern != nullptr ? OpenOwnerTable(owner) : nullptr;
  if (module->own == nullptr) {
    FreeModule(module);
    return nullptr;
  }
  return module;
}

int32_t LoadResourceString(void* handle, uint32_t locale, int32_t id, char16_t* buffer, int32_t capacity) {
  if (buffer == nullptr || capacity <= 0) {
    return 0;
  }
  const std::u16string_view line =
      handle != nullptr
          ? FindLocalizedLine(*static_cast<ResourceModule*>(handle), static_cast<uint16_t>(locale), id)
          : std::u16string_view();
  return CopyLine(line, buffer, capacity);
}

int32_t CloseResourceModule(void* handle) {
  if (handle != nullptr) {
    FreeModule(static_cast<ResourceModule*>(handle));
  }
  return 0;
}
}
