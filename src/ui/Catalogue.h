// The message catalogue: every text in English, Traditional Chinese and
// Japanese, picked by the package's LANGUAGE setting at the point of use
// (1 Traditional Chinese, 2 Japanese, anything else English). Texts are UTF-8.
#pragma once

#include <string_view>

#include "ui/TextId.h"

namespace tarvo {

enum class Language { kEnglish, kChinese, kJapanese };

Language LanguageOf(int languageSetting);

std::string_view Text(TextId id, int languageSetting);
std::string_view Text(TextId id, Language language);

}  // namespace tarvo
