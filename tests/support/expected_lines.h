// The description lines a host must see, by string id in catalog order:
// the library's own English lines and those of every resource module, as
// the compiler reads the line files the library and the modules are built
// from (line_files_test checks each translated word, spelled with escapes).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "catalog_functions.h"

using DescriptionLines = std::array<std::u16string, catalog::kFunctionCount>;

#define DTSTRING_LINE(id, text) u"" text,
inline const DescriptionLines kEnglishLines = {
#include "resources/lines_1033.inc"
};
inline const DescriptionLines kGermanLines = {
#include "resources/lines_1031.inc"
};
inline const DescriptionLines kFrenchLines = {
#include "resources/lines_1036.inc"
};
inline const DescriptionLines kSpanishLines = {
#include "resources/lines_1034.inc"
};
inline const DescriptionLines kItalianLines = {
#include "resources/lines_1040.inc"
};
inline const DescriptionLines kBrazilianPortugueseLines = {
#include "resources/lines_1046.inc"
};
inline const DescriptionLines kDutchLines = {
#include "resources/lines_1043.inc"
};
inline const DescriptionLines kJapaneseLines = {
#include "resources/lines_1041.inc"
};
inline const DescriptionLines kSimplifiedChineseLines = {
#include "resources/lines_2052.inc"
};
inline const DescriptionLines kTraditionalChineseLines = {
#include "resources/lines_1028.inc"
};
#undef DTSTRING_LINE

// Every resource module that the build makes, by its locale.
struct ModuleLanguage {
  const char* name;
  uint16_t locale;
  const DescriptionLines* lines;
};

inline const ModuleLanguage kModuleLanguages[] = {
    {"German", 1031, &kGermanLines},
    {"French", 1036, &kFrenchLines},
    {"Spanish", 1034, &kSpanishLines},
    {"Italian", 1040, &kItalianLines},
    {"BrazilianPortuguese", 1046, &kBrazilianPortugueseLines},
    {"Dutch", 1043, &kDutchLines},
    {"Japanese", 1041, &kJapaneseLines},
    {"SimplifiedChinese", 2052, &kSimplifiedChineseLines},
    {"TraditionalChinese", 1028, &kTraditionalChineseLines},
};

// The lines a host sees for a locale: its own module's, else its
// language's, else English.
struct LocaleLines {
  uint16_t locale;
  const DescriptionLines* lines;
};

inline const LocaleLines kLocaleLines[] = {
    {0, &kEnglishLines},
    {1031, &kGermanLines},
    {2055, &kGermanLines}, // Swiss German
    {3079, &kGermanLines}, // Austrian German
    {4103, &kGermanLines},
    {5127, &kGermanLines},
    {1036, &kFrenchLines},
    {2060, &kFrenchLines}, // Belgian French
    {3084, &kFrenchLines}, // Canadian French
    {4108, &kFrenchLines},
    {5132, &kFrenchLines},
    {1034, &kSpanishLines},
    {3082, &kSpanishLines},   // Spanish, modern sort
    {2058, &kSpanishLines},   // Mexican Spanish
    {0x500A, &kSpanishLines}, // Puerto Rico
    {0x5C0A, &kSpanishLines}, // Cuba
    {1040, &kItalianLines},
    {2064, &kItalianLines}, // Swiss Italian
    {1046, &kBrazilianPortugueseLines},
    {2070, &kBrazilianPortugueseLines}, // Portuguese of Portugal
    {1043, &kDutchLines},
    {2067, &kDutchLines}, // Belgian Dutch
    {1041, &kJapaneseLines},
    {2052, &kSimplifiedChineseLines},
    {4100, &kSimplifiedChineseLines}, // Singapore
    {1028, &kTraditionalChineseLines},
    {3076, &kTraditionalChineseLines}, // Hong Kong
    {5124, &kTraditionalChineseLines}, // Macao
    {1033, &kEnglishLines},            // no module of its own
    {1049, &kEnglishLines},            // Russian: no module
    {0x0007, &kEnglishLines},          // German's primary language alone
    {0x6007, &kEnglishLines},          // a German sublanguage beyond the table
    {0x600A, &kEnglishLines},          // a Spanish sublanguage beyond the table
    {0x1804, &kEnglishLines},          // a Chinese sublanguage beyond the table
};
