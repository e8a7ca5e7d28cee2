// Where the focus starts in each window and dialog of the program, and what
// Enter and Escape do there: one table that the tests of every front-end run
// (headless in ui_tests, the terminal's keys in terminal_tests and under tmux,
// the desktop's under Xvfb, the Windows front-end's under wine).
//
// The rule: a form opens with the focus on its first list or button in tab
// order; Enter presses the focused button, else the default button (OK or Yes
// kind); Escape presses the cancel button (Cancel kind). A message dialog
// opens with the focus on its default button (OK, else Yes); Escape presses
// Cancel, else No, else OK.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/Form.h"
#include "toolkit/MessageDialog.h"
#include "toolkit/ModalResult.h"
#include "ui/MainWindowTexts.h"
#include "ui/TReboot.h"
#include "ui/TRebootZEMO.h"
#include "ui/TUpdateCfm.h"
#include "ui/TarvoMainLayout.h"

namespace tarvo::test {

// What a key does to a form.
struct KeyOutcome {
  const char* button;  // the button it presses; "": none, the form stays open
  toolkit::ModalResult result = toolkit::ModalResult::kNone;  // the form's result then
  int restarts = 0;                                           // restarts asked for
  int proceed = -1;  // TUpdateCfm's answer byte afterwards (7 before); -1: other forms
};

struct FormKeyRow {
  const char* form;   // class name
  const char* focus;  // the control that has the focus when it opens
  KeyOutcome enter;
  KeyOutcome escape;
};

inline constexpr std::uint8_t kProceedBefore = 7;

inline const std::vector<FormKeyRow>& FormKeyRows() {
  using toolkit::ModalResult;
  static const std::vector<FormKeyRow> rows = {
      // No default and no cancel button: Enter and Escape press nothing.
      {"TTarvoMain", "cboDrives", {""}, {""}},
      // The focus is on Update (first in tab order), which is also the
      // default. Its handler writes the answer and closes the dialog, which
      // ends a modal form with Cancel: the answer travels in the byte.
      {"TUpdateCfm",
       "cmdOK",
       {"cmdOK", ModalResult::kCancel, 0, 1},
       {"cmdCancel", ModalResult::kCancel, 0, 0}},
      // Later (a Close-kind button) is first in tab order; Now is the default.
      {"TReboot", "cmdRebootLater", {"cmdRebootLater", ModalResult::kCancel, 0}, {""}},
      {"TRebootZEMO", "cmdRebootZEMONow", {"cmdRebootZEMONow", ModalResult::kYes, 1}, {""}},
  };
  return rows;
}

// The form of a row, made and localised (English) as the program does. The
// main window is its layout alone: its keys need no drives. TUpdateCfm writes
// its answer into *proceed.
inline std::unique_ptr<toolkit::Form> MakeRowForm(std::string_view form, toolkit::Object* owner,
                                                  std::uint8_t* proceed) {
  if (form == "TUpdateCfm") {
    auto f = std::make_unique<TUpdateCfm>(owner);
    f->SetAnswerTarget(proceed);
    f->Localize(0);
    return f;
  }
  if (form == "TReboot") {
    auto f = std::make_unique<TReboot>(owner);
    f->Localize(0);
    return f;
  }
  if (form == "TRebootZEMO") {
    auto f = std::make_unique<TRebootZEMO>(owner);
    f->Localize(0);
    return f;
  }
  auto f = std::make_unique<toolkit::Form>(owner, TarvoMainLayout());
  LocalizeMainWindow(*f, 0);
  return f;
}

// The program's message dialogs, by their set of buttons.
struct DialogKeyRow {
  const char* shows;  // which of the program's dialogs have these buttons
  toolkit::MsgDlgType type;
  int buttons;  // 0: Yes, No; 1: OK, Cancel; 2: OK
  toolkit::MsgDlgButton focus;
  toolkit::MsgDlgButton enter;
  toolkit::MsgDlgButton escape;
};

inline const std::vector<DialogKeyRow>& DialogKeyRows() {
  using B = toolkit::MsgDlgButton;
  using T = toolkit::MsgDlgType;
  static const std::vector<DialogKeyRow> rows = {
      {"the start-up notice; the already-current question", T::kWarning, 0, B::kYes, B::kYes,
       B::kNo},
      {"the start-up checklist", T::kWarning, 1, B::kOk, B::kOk, B::kCancel},
      {"the disc and tray messages", T::kWarning, 2, B::kOk, B::kOk, B::kOk},
      {"no firmware, damaged package, no matched drive, failed update", T::kError, 2, B::kOk,
       B::kOk, B::kOk},
      {"the success message", T::kInformation, 2, B::kOk, B::kOk, B::kOk},
  };
  return rows;
}

// Shows the row's dialog through the running application and returns the
// button that ended it.
inline toolkit::MsgDlgButton ShowRowDialog(const DialogKeyRow& row) {
  using B = toolkit::MsgDlgButton;
  toolkit::ModalResult r;
  switch (row.buttons) {
    case 0:
      r = toolkit::MessageDlg("Do you wish to continue ?", row.type, {B::kYes, B::kNo});
      break;
    case 1:
      r = toolkit::MessageDlg("Please update FW", row.type, {B::kOk, B::kCancel});
      break;
    default:
      r = toolkit::MessageDlg("Please remove the disc.", row.type, {B::kOk});
      break;
  }
  for (B b : {B::kYes, B::kNo, B::kOk, B::kCancel})
    if (toolkit::ButtonResult(b) == r) return b;
  return B::kAbort;  // none of the dialog's buttons
}

// The request the row's dialog is shown with: its buttons in order, the
// default button (where the focus starts) and the cancel button.
inline toolkit::MessageDialogRequest RowRequest(const DialogKeyRow& row) {
  using B = toolkit::MsgDlgButton;
  if (row.buttons == 0) return toolkit::MakeMessageDialog("", row.type, {B::kYes, B::kNo});
  if (row.buttons == 1) return toolkit::MakeMessageDialog("", row.type, {B::kOk, B::kCancel});
  return toolkit::MakeMessageDialog("", row.type, {B::kOk});
}

}  // namespace tarvo::test
