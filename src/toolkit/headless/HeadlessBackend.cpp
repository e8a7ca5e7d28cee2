/*
 * Runs the toolkit without a screen. Each modal part is offered to the FrontEndListener, and
 * anything left unanswered is treated as a fatal failure. While DialogShown runs, dialog_ or
 * modalForm_ points at the open part, and TakeInput sends the listener's actions to it. pressed_
 * carries a dialog's answer back to RunMessageDialog. Fail keeps the first failure, traces it,
 * terminates the application and throws FatalUiError; after that, every later dialog or modal form
 * throws at once.
 */
#include "toolkit/headless/HeadlessBackend.h"

#include <algorithm>

#include "platform/Trace.h"
#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/FormPrompt.h"
#include "toolkit/ModelInput.h"
#include "toolkit/TextMetric.h"

namespace tarvo::toolkit {

namespace {

// Sets a pointer for a modal part's length; nested parts put back the outer one.
template <class T>
class Showing {
 public:
  // Keeps the slot's previous value so that a part opened while another is being answered restores
  // the outer pointer when it closes.
  Showing(T*& slot, T* value) : slot_(slot), outer_(slot) { slot_ = value; }
  ~Showing() { slot_ = outer_; }
  Showing(const Showing&) = delete;
  Showing& operator=(const Showing&) = delete;

 private:
  T*& slot_;
  T* outer_;
};

}  // namespace

Size HeadlessBackend::MeasureText(std::string_view text, const Font& font) const {
  return FixedMetricMeasure(text, font);
}

void HeadlessBackend::Fail(const std::string& message) {
  // Only the first message is kept; later ones are still traced and thrown.
  if (failure_.empty()) failure_ = message;
  platform::TraceLine("error").Str("message", message).Emit();
  if (Application* app = Application::Current()) app->Terminate();
  throw FatalUiError(message);
}

MsgDlgButton HeadlessBackend::RunMessageDialog(const MessageDialogRequest& r) {
  if (Failed()) throw FatalUiError(failure_);
  // Saved and cleared so that an answer meant for an outer dialog is neither taken for this one
  // nor lost when this one ends.
  std::optional<MsgDlgButton> outerPressed = pressed_;
  pressed_.reset();
  std::optional<MsgDlgButton> pressed;
  {
    Showing<const MessageDialogRequest> showing(dialog_, &r);
    Listener().DialogShown();
    pressed = pressed_;
  }
  pressed_ = outerPressed;
  // If no button was given while the dialog was shown, the run ends; Fail throws, so *pressed is
  // read only when set.
  if (!pressed) Fail("unexpected " + Describe(DialogPrompt(r)) + "; nobody plays the user");
  return *pressed;
}

int HeadlessBackend::RunMessageBox(std::string_view, std::string_view, std::uint32_t) {
  return 1;
}

void HeadlessBackend::RunModalForm(Form& form) {
  if (Failed()) throw FatalUiError(failure_);
  Application& app = *form.App();
  {
    Showing<Form> showing(modalForm_, &form);
    Listener().DialogShown();
  }
  // A form left without a result fails the run unless the application is already terminating; in
  // that case it is closed as cancelled so the caller never sees kNone.
  if (form.GetModalResult() == ModalResult::kNone && !app.Terminated())
    Fail("unexpected " + Describe(FormPrompt(form)) + "; nobody plays the user");
  if (form.GetModalResult() == ModalResult::kNone) form.SetModalResult(ModalResult::kCancel);
}

bool HeadlessBackend::OfferInput(Application& app, bool busy) {
  // Never reports input taken: actions reach the model only through TakeInput, called from the
  // listener.
  if (Failed() || app.Terminated()) return false;
  // No input ever comes, and nothing else can happen: no worker, no timer, no
  // message. Waiting would be for ever.
  if (!busy && !app.HasRunningTimer() && app.Queue().Empty())
    Fail("the window waits for the user, but nobody plays the user");
  return false;
}

void HeadlessBackend::WaitForEvents(Application& app, std::int64_t deadlineNs) {
  app.Queue().Wait(deadlineNs);
}

bool HeadlessBackend::TakeInput(Application& app, const UserAction& input) {
  // An open message dialog takes every action first, then a modal form, then the visible main
  // form; false means the action was not accepted.
  if (dialog_) {
    const MessageDialogRequest& r = *dialog_;
    switch (input.kind) {
      case UserAction::Kind::kEnter:
        pressed_ = r.defaultButton;
        return true;
      case UserAction::Kind::kEscape:
      case UserAction::Kind::kCloseWindow:
        // Escape and closing the window are refused by a dialog without a cancel button.
        if (!r.hasCancelButton) return false;
        pressed_ = r.cancelButton;
        return true;
      case UserAction::Kind::kClick: {
        // A click names a button by its ButtonName; a name the dialog lacks is refused.
        auto it = std::find_if(r.buttons.begin(), r.buttons.end(),
                               [&](MsgDlgButton b) { return ButtonName(b) == input.control; });
        if (it == r.buttons.end()) return false;
        pressed_ = *it;
        return true;
      }
      case UserAction::Kind::kSelect:
        return false;
    }
    return false;
  }
  if (modalForm_) return TakeModalFormInput(app, *modalForm_, input);
  Form* form = app.MainForm();
  if (!form || !form->Visible()) return false;
  return TakeMainWindowInput(app, *form, input, Listener());
}

}  // namespace tarvo::toolkit
