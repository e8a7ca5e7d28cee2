#include "toolkit/FormPrompt.h"

#include "toolkit/Control.h"
#include "toolkit/Form.h"
#include "toolkit/MessageDialog.h"

namespace tarvo::toolkit {

// Only showing controls count, in declared order. Labels and buttons are always listed, even with
// an empty caption, while group boxes are listed only when they have a caption. The focus name is
// set only when a control has it.
Prompt FormPrompt(const Form& form) {
  Prompt p;
  p.kind = Prompt::Kind::kForm;
  p.form = form.ClassName();
  p.caption = form.Caption();
  for (const Component* c : form.Components()) {
    const auto* control = dynamic_cast<const Control*>(c);
    if (!control || !control->Showing()) continue;
    bool text = c->Kind() == ControlKind::kLabel || c->Kind() == ControlKind::kBitBtn ||
                (c->Kind() == ControlKind::kGroupBox && !control->Caption().empty());
    if (text) p.texts.emplace_back(c->Name(), control->Caption());
  }
  if (const Control* focused = form.ActiveControl()) p.focus = focused->Name();
  return p;
}

// The buttons keep the request's order and use the plain names, which have no ampersands.
Prompt DialogPrompt(const MessageDialogRequest& r) {
  Prompt p;
  p.kind = Prompt::Kind::kMessageDialog;
  p.dialogKind = std::string(DialogTypeName(r.type));
  p.caption = r.caption;
  p.text = r.text;
  for (MsgDlgButton b : r.buttons) p.buttons.emplace_back(ButtonName(b));
  return p;
}

}  // namespace tarvo::toolkit
