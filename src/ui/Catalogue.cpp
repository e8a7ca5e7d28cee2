/*
 * Maps the language setting to a language and looks up a text by indexing that language's table
 * with the numeric value of the id.
 */
#include "ui/Catalogue.h"

#include "ui/TextTable.h"

namespace tarvo {

Language LanguageOf(int languageSetting) {
  switch (languageSetting) {
    case 1:
      return Language::kChinese;
    case 2:
      return Language::kJapanese;
    default:
      return Language::kEnglish;
  }
}

std::string_view Text(TextId id, Language language) {
  const TextTable& table = language == Language::kChinese    ? ChineseTexts()
                           : language == Language::kJapanese ? JapaneseTexts()
                                                             : EnglishTexts();
  // The table is indexed directly by the enum's numeric value, with no bounds check here.
  return table[static_cast<std::size_t>(id)];
}

std::string_view Text(TextId id, int languageSetting) {
  return Text(id, LanguageOf(languageSetting));
}

}  // namespace tarvo
