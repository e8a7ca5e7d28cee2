// The standard message dialogs as the system's message boxes: the buttons
// of a dialog are one of the message box's button sets, its kind the icon.
#pragma once

#include "platform/windows/WindowsApi.h"
#include "toolkit/MessageDialog.h"

namespace tarvo::toolkit::win32 {

// MessageBoxW style of a dialog: button set, icon and default button. The
// sets are OK; OK, Cancel; Yes, No; Yes, No, Cancel; Retry, Cancel; Abort,
// Retry, Ignore. Any other set of buttons is shown as OK alone.
UINT MessageBoxStyle(const MessageDialogRequest& request);

// The button a message box's result stands for; a box shown as OK alone for
// another set answers with the dialog's default button.
MsgDlgButton ButtonOfResult(const MessageDialogRequest& request, int result);

}  // namespace tarvo::toolkit::win32
