/*
 * Applies a language to the main window by control name, font changes first, then one catalogue
 * text per control as its caption.
 */
#include "ui/MainWindowTexts.h"

#include "toolkit/Control.h"
#include "toolkit/Form.h"
#include "ui/Catalogue.h"
#include "ui/JapaneseFonts.h"

namespace tarvo {

void LocalizeMainWindow(toolkit::Form& window, int language) {
  using toolkit::Control;
  if (LanguageOf(language) == Language::kJapanese)
    for (const FontChange& c : JapaneseFontChanges(Window::kMain))
      ApplyFontChange(window.Get<Control>(c.control), c);
  // These names must match the form's control names and the Window::kMain entries in
  // JapaneseFonts.cpp.
  const struct {
    const char* control;
    TextId text;
  } texts[] = {
      {"Label1", TextId::kSelectDrive},
      {"lblUpdateMsg", TextId::kUpdateFromStartup},
      {"lblTo", TextId::kTo},
      {"lblMsg", TextId::kMessage},
      {"cmdUpdate", TextId::kUpdateButton},
      {"cmdClose", TextId::kCloseButton},
  };
  for (const auto& t : texts)
    window.Get<Control>(t.control).SetCaption(std::string(Text(t.text, language)));
}

}  // namespace tarvo
