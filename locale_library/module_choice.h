// Which resource modules the locale library tries for a locale, best
// first: the module of the locale itself, then, for a regional variant of
// a language, the module of that language's main locale (Swiss German
// 2055 takes German 1031). When none of them can be read, the caller's own
// English lines are shown.
#pragma once

#include <cstdint>

constexpr int kMaxModuleChoices = 2;

struct ModuleChoices {
  uint16_t locales[kMaxModuleChoices];
  int count;
};

// Locale 0 has no module: it asks for the caller's own lines.
ModuleChoices ChooseModules(uint16_t locale);
