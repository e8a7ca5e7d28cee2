// The standard message dialog: an icon and caption for its kind, a text and a
// row of standard buttons; it returns the modal result of the button pressed.
// The captions and button texts are the toolkit's own, the same in every
// language.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/ModalResult.h"

namespace tarvo::toolkit {

enum class MsgDlgType { kWarning, kError, kInformation, kConfirmation, kCustom };
enum class MsgDlgButton { kYes, kNo, kOk, kCancel, kAbort, kRetry, kIgnore };

struct MessageDialogRequest {
  MsgDlgType type = MsgDlgType::kInformation;
  std::string caption;
  std::string text;
  std::vector<MsgDlgButton> buttons;               // in the order shown
  MsgDlgButton defaultButton = MsgDlgButton::kOk;  // Enter
  bool hasCancelButton = false;
  MsgDlgButton cancelButton = MsgDlgButton::kCancel;  // Escape or closing the dialog
};

// Builds the request: buttons in the standard order (Yes, No, OK, Cancel,
// Abort, Retry, Ignore); the default button is OK, else Yes, else the first;
// Escape and closing press Cancel, else No, else OK.
MessageDialogRequest MakeMessageDialog(std::string_view text, MsgDlgType type,
                                       std::initializer_list<MsgDlgButton> buttons);

// Shows the dialog through the running application's front-end.
ModalResult MessageDlg(std::string_view text, MsgDlgType type,
                       std::initializer_list<MsgDlgButton> buttons);

std::string_view DialogCaption(MsgDlgType type);   // "Warning", "Error", "Information", ...
std::string_view DialogTypeName(MsgDlgType type);  // same words; "Custom" for kCustom
std::string_view ButtonCaption(MsgDlgButton b);    // "&Yes", "&No", "OK", "Cancel", ...
std::string_view ButtonName(MsgDlgButton b);       // "Yes", "No", "OK", "Cancel", ...
ModalResult ButtonResult(MsgDlgButton b);

}  // namespace tarvo::toolkit
