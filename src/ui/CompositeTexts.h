// Texts joined from pieces of the catalogue and inserted values.
#pragma once

#include <string>
#include <string_view>

namespace tarvo {

// No matching drive, long form: the model sentence, "Detected drives :\n" (its
// Japanese version; Chinese has none and uses the English line), then the
// detected-drives text (one list line and a line feed per drive).
std::string NoMatchLongText(int language, std::string_view model, std::string_view detectedDrives);
// The no-match message of a visual style: 0 the long form, 1 the single
// sentence, any other the empty text.
std::string NoMatchText(int language, int visualStyle, std::string_view model,
                        std::string_view detectedDrives);
// Start-up notice, short form; the third point only when warning is 2.
std::string StartupNoticeShort(int language, std::string_view model, int warning);
// Start-up notice, long form: the fourteen-line checklist.
std::string StartupNoticeLong(int language);
// Drive already up to date, with the question whether to go on.
std::string AlreadyCurrentText(int language);
// "Programming " and as many dots as position modulo 10.
std::string ProgressText(int language, int position);
// The status once the bar is full: ten dots.
std::string ProgressFullText(int language);
// "37 %": the number without leading blanks or zeros, a blank, a percent sign.
std::string PercentText(int percent);

}  // namespace tarvo
