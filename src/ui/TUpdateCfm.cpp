/*
 * Update confirmation dialog. It is built from UpdateCfmLayout, with typed pointers to its twelve
 * controls and two click handlers bound by name. Localize sets the caption and texts, and for
 * Japanese gives each changed control its font before its text. Both handlers write the choice
 * through the pointer given to SetAnswerTarget and close the form, so that call must come before a
 * click for the answer to reach the caller.
 */
#include "ui/TUpdateCfm.h"

#include <string>

#include "ui/Catalogue.h"
#include "ui/JapaneseFonts.h"
#include "ui/UpdateCfmLayout.h"

namespace tarvo {

using namespace toolkit;

TUpdateCfm::TUpdateCfm(Object* owner)
    : Form(owner, UpdateCfmLayout()),
      cmdCancel(&Get<BitBtn>("cmdCancel")),
      cmdOK(&Get<BitBtn>("cmdOK")),
      Label1(&Get<Label>("Label1")),
      Image1(&Get<Image>("Image1")),
      GroupBox1(&Get<GroupBox>("GroupBox1")),
      Label2(&Get<Label>("Label2")),
      Label3(&Get<Label>("Label3")),
      Label4(&Get<Label>("Label4")),
      Label5(&Get<Label>("Label5")),
      lblOldFW(&Get<Label>("lblOldFW")),
      lblNewFW(&Get<Label>("lblNewFW")),
      Label8(&Get<Label>("Label8")) {
  Connect<TUpdateCfm>({
      {"cmdCancelClick", &TUpdateCfm::cmdCancelClick},
      {"cmdOKClick", &TUpdateCfm::cmdOKClick},
  });
}

void TUpdateCfm::Localize(int language) {
  auto text = [&](TextId id) { return std::string(Text(id, language)); };
  SetCaption(text(TextId::kConfirmCaption));
  // Non-Japanese texts are set whole. lblOldFW, lblNewFW, Label8, Image1 and GroupBox1 keep their
  // texts in every language.
  if (LanguageOf(language) != Language::kJapanese) {
    Label1->SetCaption(text(TextId::kConfirmExplanation));
    Label2->SetCaption(text(TextId::kConfirmHeading));
    Label3->SetCaption(text(TextId::kConfirmCurrent));
    Label4->SetCaption(text(TextId::kConfirmAfterUpdating));
    Label5->SetCaption(text(TextId::kConfirmVersion));
    cmdOK->SetCaption(text(TextId::kConfirmOk));
    cmdCancel->SetCaption(text(TextId::kConfirmCancel));
    return;
  }
  auto font = [](Control* c) {
    ApplyFontChange(*c, JapaneseFontChange(Window::kUpdateConfirm, c->Name()));
  };
  // The explanation goes in as two sentences, the second on its own line.
  std::string explanation = text(TextId::kConfirmExplanation);
  // The Japanese explanation has one newline. The first call sets the first sentence and the
  // second appends the rest after a newline. With no newline, npos gives the whole text and the
  // append is skipped.
  std::size_t nl = explanation.find('\n');
  font(Label1);
  Label1->SetCaption(explanation.substr(0, nl));
  if (nl != std::string::npos)
    Label1->SetCaption(Label1->Caption() + "\n" + explanation.substr(nl + 1));
  // Label1, these four labels and both buttons are all listed in kUpdateConfirm, so none of the
  // font lookups throws.
  const std::pair<Label*, TextId> labels[] = {{Label2, TextId::kConfirmHeading},
                                              {Label3, TextId::kConfirmCurrent},
                                              {Label4, TextId::kConfirmAfterUpdating},
                                              {Label5, TextId::kConfirmVersion}};
  for (const auto& [label, id] : labels) {
    font(label);
    label->SetCaption(text(id));
  }
  font(cmdOK);
  cmdOK->SetCaption(text(TextId::kConfirmOk));
  font(cmdCancel);
  cmdCancel->SetCaption(text(TextId::kConfirmCancel));
}

void TUpdateCfm::cmdCancelClick(Object*) {
  // With no target set, the choice is dropped and the dialog only closes.
  if (answerTarget) *answerTarget = 0;
  Close();
}

void TUpdateCfm::cmdOKClick(Object*) {
  if (answerTarget) *answerTarget = 1;
  Close();
}

}  // namespace tarvo
