/*
 * Maps a message dialog request to MessageBox style flags, and a MessageBox result back to the
 * requested button. SetOf matches the requested buttons, in any order, against the six
 * combinations the box offers. A request with no match is shown as a plain OK box, and its result
 * maps to the default button.
 */
#include "toolkit/win32/StandardDialogs.h"

#include <algorithm>
#include <vector>

namespace tarvo::toolkit::win32 {

namespace {

using B = MsgDlgButton;

struct ButtonSet {
  std::vector<MsgDlgButton> buttons;
  UINT style;
};

// In the order the message box shows them.
const ButtonSet kSets[] = {
    {{B::kOk}, MB_OK},
    {{B::kOk, B::kCancel}, MB_OKCANCEL},
    {{B::kYes, B::kNo}, MB_YESNO},
    {{B::kYes, B::kNo, B::kCancel}, MB_YESNOCANCEL},
    {{B::kRetry, B::kCancel}, MB_RETRYCANCEL},
    {{B::kAbort, B::kRetry, B::kIgnore}, MB_ABORTRETRYIGNORE},
};

// The dialog lists its buttons in its own standard order, which for Retry and
// Cancel is not the message box's.
const ButtonSet* SetOf(const MessageDialogRequest& request) {
  std::vector<MsgDlgButton> wanted = request.buttons;
  // Both lists are sorted, so {kCancel, kRetry} matches the box's Retry-Cancel set.
  std::sort(wanted.begin(), wanted.end());
  for (const ButtonSet& set : kSets) {
    std::vector<MsgDlgButton> offered = set.buttons;
    std::sort(offered.begin(), offered.end());
    if (offered == wanted) return &set;
  }
  return nullptr;
}

UINT IconOf(MsgDlgType type) {
  switch (type) {
    case MsgDlgType::kWarning:
      return MB_ICONWARNING;
    case MsgDlgType::kError:
      return MB_ICONERROR;
    case MsgDlgType::kInformation:
      return MB_ICONINFORMATION;
    case MsgDlgType::kConfirmation:
      return MB_ICONQUESTION;
    case MsgDlgType::kCustom:
      return 0;
  }
  return 0;
}

}  // namespace

UINT MessageBoxStyle(const MessageDialogRequest& request) {
  UINT style = IconOf(request.type);
  const ButtonSet* set = SetOf(request);
  if (!set) return style | MB_OK;
  style |= set->style;
  // The default button's position in the box's order picks MB_DEFBUTTONn: Yes-No-Cancel with
  // default kCancel gives index 2 and MB_DEFBUTTON3.
  const auto it = std::find(set->buttons.begin(), set->buttons.end(), request.defaultButton);
  switch (it - set->buttons.begin()) {
    case 1:
      style |= MB_DEFBUTTON2;
      break;
    case 2:
      style |= MB_DEFBUTTON3;
      break;
    default:
      style |= MB_DEFBUTTON1;
      break;
  }
  return style;
}

MsgDlgButton ButtonOfResult(const MessageDialogRequest& request, int result) {
  // An unmatched request was shown with OK alone, so any result gives its default button.
  if (!SetOf(request)) return request.defaultButton;
  switch (result) {
    case IDOK:
      return B::kOk;
    case IDCANCEL:
      return B::kCancel;
    case IDYES:
      return B::kYes;
    case IDNO:
      return B::kNo;
    case IDABORT:
      return B::kAbort;
    case IDRETRY:
      return B::kRetry;
    case IDIGNORE:
      return B::kIgnore;
    default:
      // The box could not be shown: as if closed.
      return request.hasCancelButton ? request.cancelButton : request.defaultButton;
  }
}

}  // namespace tarvo::toolkit::win32
