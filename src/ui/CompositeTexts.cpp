/*
 * Builds longer messages by appending catalogue pieces and inserted values in a fixed order, for
 * the language setting passed in.
 */
#include "ui/CompositeTexts.h"

#include "ui/Catalogue.h"

namespace tarvo {

std::string NoMatchLongText(int language, std::string_view model, std::string_view detectedDrives) {
  // The head ends and the tail starts with a blank, so the model name sits between them without
  // added spacing.
  std::string s(Text(TextId::kNoMatchHead, language));
  s += model;
  s += Text(TextId::kNoMatchTail, language);
  s += Text(TextId::kDetectedDrives, language);
  s += detectedDrives;
  return s;
}

std::string NoMatchText(int language, int visualStyle, std::string_view model,
                        std::string_view detectedDrives) {
  if (visualStyle == 0) return NoMatchLongText(language, model, detectedDrives);
  if (visualStyle == 1) return std::string(Text(TextId::kNoMatchShort, language));
  // Visual styles other than 0 and 1 yield an empty text.
  return {};
}

std::string StartupNoticeShort(int language, std::string_view model, int warning) {
  std::string s(Text(TextId::kNoticeHead, language));
  s += model;
  for (TextId id :
       {TextId::kNoticeTail, TextId::kNoticeTitle, TextId::kNoticePoint1, TextId::kNoticePoint2})
    s += Text(id, language);
  // Points 1 and 2 always appear; point 3 only when warning is exactly 2.
  if (warning == 2) s += Text(TextId::kNoticePoint3, language);
  s += Text(TextId::kNoticeQuestion, language);
  return s;
}

// Checks only that the last checklist id is 13 after the first. The loop below also needs every id
// in between to be consecutive.
static_assert(static_cast<int>(TextId::kChecklist14) - static_cast<int>(TextId::kChecklist1) == 13,
              "the checklist lines follow one another");

std::string StartupNoticeLong(int language) {
  std::string s;
  // Appends the fourteen lines with no separators; each piece carries its own line feeds.
  for (int i = 0; i < 14; ++i)
    s += Text(static_cast<TextId>(static_cast<int>(TextId::kChecklist1) + i), language);
  return s;
}

std::string AlreadyCurrentText(int language) {
  return std::string(Text(TextId::kAlreadyCurrent, language)) +
         std::string(Text(TextId::kContinueQuestion, language));
}

std::string ProgressText(int language, int position) {
  // Gives 0 to 9 dots. For example, position 23 gives 3, and -7 gives -7 % 10 = -7, made positive
  // as 7. The full ten-dot text comes from ProgressFullText.
  int dots = position % 10;
  if (dots < 0) dots = -dots;
  return std::string(Text(TextId::kProgressPrefix, language)) +
         std::string(static_cast<std::size_t>(dots), '.');
}

std::string ProgressFullText(int language) {
  return std::string(Text(TextId::kProgressFull, language));
}

std::string PercentText(int percent) {
  // std::to_string prints no leading blanks or zeros; 37 gives "37 %".
  return std::to_string(percent) + " %";
}

}  // namespace tarvo
