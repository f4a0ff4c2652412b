// Which resource modules the locale library tries for a locale, in order:
// its own, then its language's for a regional variant, and none for 0.
#include <gtest/gtest.h>

#include <vector>

#include "locale_library/module_choice.h"

namespace {

struct ChoiceCase {
  uint16_t locale;
  std::vector<uint16_t> modules;
};

TEST(ModuleChoiceTest, OwnModuleFirstThenTheLanguagesMainLocale) {
  const ChoiceCase cases[] = {
      {0, {}},
      // Each main locale of a shared module takes its own module alone.
      {1031, {1031}},
      {1034, {1034}},
      {1036, {1036}},
      {1040, {1040}},
      {1043, {1043}},
      {1046, {1046}},
      {1033, {1033}},
      {1049, {1049}},
      {0x0007, {0x0007}}, // a primary language alone is no sublanguage of it
      {2055, {2055, 1031}},
      {3079, {3079, 1031}},
      {4103, {4103, 1031}},
      {5127, {5127, 1031}},
      {0x1807, {0x1807}},
      {3082, {3082, 1034}},
      {0x080A, {0x080A, 1034}},
      {0x500A, {0x500A, 1034}},
      {0x5C0A, {0x5C0A, 1034}},
      {0x600A, {0x600A}},
      {2070, {2070, 1046}},
      {2060, {2060, 1036}},
      {3084, {3084, 1036}},
      {4108, {4108, 1036}},
      {5132, {5132, 1036}},
      {0x180C, {0x180C}},
      {2064, {2064, 1040}},
      {2067, {2067, 1043}},
      {0x0C13, {0x0C13}},
      {1041, {1041}},
      {2052, {2052}},
      {4100, {4100, 2052}},
      {1028, {1028}},
      {3076, {3076, 1028}},
      {5124, {5124, 1028}},
      {0x1804, {0x1804}},
      {0xFFFF, {0xFFFF}},
  };
  for (const ChoiceCase& row : cases) {
    const ModuleChoices choices = ChooseModules(row.locale);
    ASSERT_GE(choices.count, 0);
    ASSERT_LE(choices.count, kMaxModuleChoices);
    EXPECT_EQ(std::vector<uint16_t>(choices.locales, choices.locales + choices.count), row.modules)
        << "locale " << row.locale;
  }
}

} // namespace
