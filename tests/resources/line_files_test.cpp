// The line files of the resource modules: each is the English lines with
// only the argument word translated, the function names and the tab kept.
#include <gtest/gtest.h>

#include <string>

#include "catalog_functions.h"
#include "expected_lines.h"

namespace {

struct Translation {
  uint16_t locale;
  std::u16string dateTimeString; // the argument of the functions that take a text
  std::u16string dateTime;       // the argument of those that take a DateTime
};

// The English line with the word in its parentheses replaced.
std::u16string Translated(const std::u16string& english, const std::u16string& word) {
  return english.substr(0, english.find(u'(') + 1) + word + u")";
}

// Spelled with escapes, so the words do not depend on how this file is read.
TEST(LineFilesTest, OnlyTheArgumentWordIsTranslated) {
  const Translation translations[] = {
      {1031, u"DatumZeitZeichenfolge", u"datumZeitGr\u00f6\u00dfe"},
      {1036, u"Cha\u00eeneDateHeure", u"dateHeure"},
      {1034, u"CadenaFechaHora", u"fechaHora"},
      {1040, u"StringaDataOra", u"dataOra"},
      {1046, u"CadeiaDataHora", u"dataHora"},
      {1043, u"DatumTijdTekenreeks", u"datumTijd"},
      {1041, u"\u65e5\u6642\u6587\u5b57\u5217", u"\u65e5\u6642"},
      {2052, u"\u65e5\u671f\u65f6\u95f4\u5b57\u7b26\u4e32", u"\u65e5\u671f\u65f6\u95f4"},
      {1028, u"\u65e5\u671f\u6642\u9593\u5b57\u4e32", u"\u65e5\u671f\u6642\u9593"},
  };
  for (const ModuleLanguage& language : kModuleLanguages) {
    const Translation* translation = nullptr;
    for (const Translation& row : translations) {
      translation = row.locale == language.locale ? &row : translation;
    }
    ASSERT_NE(translation, nullptr) << language.name;
    for (std::size_t i = 0; i < kEnglishLines.size(); ++i) {
      const std::u16string& word =
          catalog::TakesText(static_cast<uint32_t>(i)) ? translation->dateTimeString : translation->dateTime;
      EXPECT_EQ((*language.lines)[i], Translated(kEnglishLines[i], word))
          << language.name << ", id " << i + 1;
    }
  }
}

} // namespace
