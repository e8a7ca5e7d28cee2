/*
 * Message dialogs are built as requests with a fixed button order, a default button and a cancel
 * button, and MessageDlg hands them to the running application's backend. The button the backend
 * returns is turned into a modal result. The other functions map the dialog kinds and buttons to
 * captions, names and results.
 */
#include "toolkit/MessageDialog.h"

#include <algorithm>
#include <stdexcept>

#include "toolkit/Application.h"
#include "toolkit/Backend.h"

namespace tarvo::toolkit {

namespace {
// The display order does not depend on the order the caller lists the buttons in, and a duplicate
// collapses to one button.
constexpr MsgDlgButton kOrder[] = {
    MsgDlgButton::kYes,   MsgDlgButton::kNo,    MsgDlgButton::kOk,    MsgDlgButton::kCancel,
    MsgDlgButton::kAbort, MsgDlgButton::kRetry, MsgDlgButton::kIgnore};
}  // namespace

MessageDialogRequest MakeMessageDialog(std::string_view text, MsgDlgType type,
                                       std::initializer_list<MsgDlgButton> buttons) {
  MessageDialogRequest r;
  r.type = type;
  r.caption = std::string(DialogCaption(type));
  r.text = std::string(text);
  auto has = [&](MsgDlgButton b) {
    return std::find(buttons.begin(), buttons.end(), b) != buttons.end();
  };
  // For example, {Cancel, Yes} becomes [Yes, Cancel].
  for (MsgDlgButton b : kOrder)
    if (has(b)) r.buttons.push_back(b);
  // An empty button list gives a lone OK button; has(kOk) is then false, so the default falls
  // through to the first button, which is that OK.
  if (r.buttons.empty()) r.buttons.push_back(MsgDlgButton::kOk);
  // For example, {No, Cancel} has neither OK nor Yes, so No, the first in display order, becomes
  // the default.
  if (has(MsgDlgButton::kOk))
    r.defaultButton = MsgDlgButton::kOk;
  else if (has(MsgDlgButton::kYes))
    r.defaultButton = MsgDlgButton::kYes;
  else
    r.defaultButton = r.buttons.front();
  // The first of Cancel, No and OK that is present takes Escape. {Yes, No} gives No; {Abort,
  // Retry, Ignore} gives none, and hasCancelButton stays false.
  for (MsgDlgButton b : {MsgDlgButton::kCancel, MsgDlgButton::kNo, MsgDlgButton::kOk}) {
    if (std::find(r.buttons.begin(), r.buttons.end(), b) != r.buttons.end()) {
      r.hasCancelButton = true;
      r.cancelButton = b;
      break;
    }
  }
  return r;
}

ModalResult MessageDlg(std::string_view text, MsgDlgType type,
                       std::initializer_list<MsgDlgButton> buttons) {
  Application* app = Application::Current();
  if (!app) throw std::logic_error("a message dialog needs an application");
  MessageDialogRequest r = MakeMessageDialog(text, type, buttons);
  // DialogCaption gives an empty caption for a custom dialog, so the application's title is used
  // instead.
  if (type == MsgDlgType::kCustom) r.caption = app->Title();
  return ButtonResult(app->GetBackend().RunMessageDialog(r));
}

std::string_view DialogCaption(MsgDlgType type) {
  switch (type) {
    case MsgDlgType::kWarning:
      return "Warning";
    case MsgDlgType::kError:
      return "Error";
    case MsgDlgType::kInformation:
      return "Information";
    case MsgDlgType::kConfirmation:
      return "Confirm";
    case MsgDlgType::kCustom:
      return "";
  }
  return "";
}

std::string_view DialogTypeName(MsgDlgType type) {
  // The same word as the caption, except that a custom dialog, whose caption is empty, is named
  // "Custom".
  return type == MsgDlgType::kCustom ? "Custom" : DialogCaption(type);
}

std::string_view ButtonCaption(MsgDlgButton b) {
  switch (b) {
    case MsgDlgButton::kYes:
      // Most captions carry an ampersand that ButtonName leaves out; OK and Cancel have none.
      return "&Yes";
    case MsgDlgButton::kNo:
      return "&No";
    case MsgDlgButton::kOk:
      return "OK";
    case MsgDlgButton::kCancel:
      return "Cancel";
    case MsgDlgButton::kAbort:
      return "&Abort";
    case MsgDlgButton::kRetry:
      return "&Retry";
    case MsgDlgButton::kIgnore:
      return "&Ignore";
  }
  return "";
}

std::string_view ButtonName(MsgDlgButton b) {
  switch (b) {
    case MsgDlgButton::kYes:
      return "Yes";
    case MsgDlgButton::kNo:
      return "No";
    case MsgDlgButton::kOk:
      return "OK";
    case MsgDlgButton::kCancel:
      return "Cancel";
    case MsgDlgButton::kAbort:
      return "Abort";
    case MsgDlgButton::kRetry:
      return "Retry";
    case MsgDlgButton::kIgnore:
      return "Ignore";
  }
  return "";
}

ModalResult ButtonResult(MsgDlgButton b) {
  switch (b) {
    case MsgDlgButton::kYes:
      return ModalResult::kYes;
    case MsgDlgButton::kNo:
      return ModalResult::kNo;
    case MsgDlgButton::kOk:
      return ModalResult::kOk;
    case MsgDlgButton::kCancel:
      return ModalResult::kCancel;
    case MsgDlgButton::kAbort:
      return ModalResult::kAbort;
    case MsgDlgButton::kRetry:
      return ModalResult::kRetry;
    case MsgDlgButton::kIgnore:
      return ModalResult::kIgnore;
  }
  // Reached only for a value that none of the listed cases matches, and gives kNone.
  return ModalResult::kNone;
}

}  // namespace tarvo::toolkit
