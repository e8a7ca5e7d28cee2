// The main window's texts for a language, set during its construction: for
// Japanese the listed controls first change their fonts, then every language
// sets the texts of Label1, lblUpdateMsg, lblTo, lblMsg, cmdUpdate and
// cmdClose. Nothing else of the window changes with the language.
#pragma once

namespace tarvo::toolkit {
class Form;
}

namespace tarvo {

void LocalizeMainWindow(toolkit::Form& window, int language);

}  // namespace tarvo
