#include "module_choice.h"

namespace {

// A locale is a language id: the primary language in its low 10 bits, the
// sublanguage above them.
constexpr uint16_t kLanguageBits = 10;
constexpr uint16_t kPrimaryLanguageMask = 0x3FF;

// The sublanguages `first` to `last` of a primary language read the
// module of `module`, that language's main locale.
struct SharedModule {
  uint16_t language;
  uint16_t first;
  uint16_t last;
  uint16_t module;
};

constexpr SharedModule kSharedModules[] = {
    {0x07, 0x02, 0x05, 1031}, // German: Switzerland, Austria, Luxembourg, Liechtenstein
    {0x0A, 0x02, 0x17, 1034}, // Spanish: Mexico, modern sort and the other countries (3082 to 23562)
    {0x16, 0x02, 0x02, 1046}, // Portuguese: Portugal
    {0x0C, 0x02, 0x05, 1036}, // French: Belgium, Canada, Switzerland, Luxembourg
    {0x10, 0x02, 0x02, 1040}, // Italian: Switzerland
    {0x13, 0x02, 0x02, 1043}, // Dutch: Belgium
    {0x04, 0x04, 0x04, 2052}, // Chinese: Singapore, simplified
    {0x04, 0x03, 0x03, 1028}, // Chinese: Hong Kong, traditional
    {0x04, 0x05, 0x05, 1028}, // Chinese: Macao, traditional
};

} // namespace

ModuleChoices ChooseModules(uint16_t locale) {
  ModuleChoices choices{{}, 0};
  if (locale == 0) {
    return choices;
  }
  choices.locales[choices.count++] = locale;
  const auto language = static_cast<uint16_t>(locale & kPrimaryLanguageMask);
  const auto sublanguage = static_cast<uint16_t>(locale >> kLanguageBits);
  for (const SharedModule& shared : kSharedModules) {
    if (shared.language == language && sublanguage >= shared.first && sublanguage <= shared.last) {
      choices.locales[choices.count++] = shared.module;
      break;
    }
  }
  return choices;
}
