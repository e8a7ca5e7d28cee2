/*
 * Restart dialog after a successful update. It is built from RebootZemoLayout, caches pointers to
 * its four controls and binds its one handler. Localize sets the caption, and for Japanese gives
 * each control its font before its text.
 */
#include "ui/TRebootZEMO.h"

#include <string>

#include "system/OSInfo.h"
#include "ui/Catalogue.h"
#include "ui/JapaneseFonts.h"
#include "ui/RebootZemoLayout.h"

namespace tarvo {

using namespace toolkit;

TRebootZEMO::TRebootZEMO(Object* owner)
    : Form(owner, RebootZemoLayout()),
      Label1(&Get<Label>("Label1")),
      cmdRebootZEMONow(&Get<BitBtn>("cmdRebootZEMONow")),
      Image1(&Get<Image>("Image1")),
      Label2(&Get<Label>("Label2")) {
  Connect<TRebootZEMO>({
      {"cmdRebootZEMONowClick", &TRebootZEMO::cmdRebootZEMONowClick},
  });
}

void TRebootZEMO::Localize(int language) {
  auto text = [&](TextId id) { return std::string(Text(id, language)); };
  SetCaption(text(TextId::kRestartCaption));
  // Other languages set the three texts whole, without any font change.
  if (LanguageOf(language) != Language::kJapanese) {
    Label1->SetCaption(text(TextId::kUpdateComplete));
    Label2->SetCaption(text(TextId::kRestartExplanation));
    cmdRebootZEMONow->SetCaption(text(TextId::kRestartButton));
    return;
  }
  // Label1, Label2 and cmdRebootZEMONow are all in kRebootZemo, so none of the lookups throws.
  auto font = [](Control* c) {
    ApplyFontChange(*c, JapaneseFontChange(Window::kRebootZemo, c->Name()));
  };
  font(Label1);
  Label1->SetCaption(text(TextId::kUpdateComplete));
  // The explanation goes in line by line.
  std::string explanation = text(TextId::kRestartExplanation);
  // The Japanese text holds one newline, so Label2 first gets the first sentence. With no newline,
  // npos makes substr take the whole text and the append below is skipped.
  std::size_t nl = explanation.find('\n');
  font(Label2);
  Label2->SetCaption(explanation.substr(0, nl));
  if (nl != std::string::npos)
    Label2->SetCaption(Label2->Caption() + "\n" + explanation.substr(nl + 1));
  font(cmdRebootZEMONow);
  cmdRebootZEMONow->SetCaption(text(TextId::kRestartButton));
}

void TRebootZEMO::cmdRebootZEMONowClick(Object*) {
  OSInfo os;
  os.RebootSystem();
}

}  // namespace tarvo
