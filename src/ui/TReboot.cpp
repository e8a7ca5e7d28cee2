/*
 * Restart warning dialog. The constructor builds the form from RebootLayout, caches typed pointers
 * to its controls and binds the layout's event names to member handlers. Localize then sets the
 * caption and the texts.
 */
#include "ui/TReboot.h"

#include <string>

#include "system/OSInfo.h"
#include "ui/Catalogue.h"
#include "ui/JapaneseFonts.h"
#include "ui/RebootLayout.h"

namespace tarvo {

using namespace toolkit;

// The base Form creates the controls first, so each Get here finds an existing control by its
// layout name.
TReboot::TReboot(Object* owner)
    : Form(owner, RebootLayout()),
      Label1(&Get<Label>("Label1")),
      cmdRebootLater(&Get<BitBtn>("cmdRebootLater")),
      cmdRebootNow(&Get<BitBtn>("cmdRebootNow")),
      Image1(&Get<Image>("Image1")) {
  Connect<TReboot>({
      {"cmdRebootLaterClick", &TReboot::cmdRebootLaterClick},
      {"cmdRebootNowClick", &TReboot::cmdRebootNowClick},
  });
}

void TReboot::Localize(int language) {
  bool japanese = LanguageOf(language) == Language::kJapanese;
  const std::pair<Control*, TextId> texts[] = {{Label1, TextId::kRebootNeeded},
                                               {cmdRebootLater, TextId::kRebootLater},
                                               {cmdRebootNow, TextId::kRebootNow}};
  SetCaption(std::string(Text(TextId::kRebootCaption, language)));
  for (const auto& [control, id] : texts) {
    // Label1, cmdRebootLater and cmdRebootNow all appear in kReboot, so this lookup never throws.
    // Each font is set before that control's caption.
    if (japanese) ApplyFontChange(*control, JapaneseFontChange(Window::kReboot, control->Name()));
    control->SetCaption(std::string(Text(id, language)));
  }
}

void TReboot::cmdRebootLaterClick(Object*) {
  Close();
}

// The OSInfo lives only for this call.
void TReboot::cmdRebootNowClick(Object*) {
  OSInfo os;
  os.RebootSystem();
}

}  // namespace tarvo
