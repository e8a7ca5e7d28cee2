/*
 * Wraps another Backend and forwards every call to it, adding transcript events along the way. A
 * ChangeRecorder follows form and component changes, and each dialog, message box and modal form
 * is traced. While a modal part runs, a Shown entry for it sits on the shown_ stack. The inner
 * front-end calls back through FrontEndListener: DialogShown answers the innermost entry through
 * the UserActor, and UserActed records the user's actions. OfferInput asks the actor for
 * main-window actions. Fail keeps the first failure, terminates the application and throws
 * FatalUiError, so any callback that fails unwinds out of the inner front-end's run.
 */
#include "toolkit/RecordingBackend.h"

#include <algorithm>
#include <string>

#include "platform/Clock.h"
#include "platform/Trace.h"
#include "toolkit/Application.h"
#include "toolkit/BitBtn.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Form.h"
#include "toolkit/FormPrompt.h"
#include "toolkit/MessageDialog.h"
#include "toolkit/PromptTrace.h"

namespace tarvo::toolkit {

namespace {

// What the user did to a modal form, in the words of a dialog's answer.
std::string AnswerName(const UserAction& a) {
  // Click answers with the control's name; every other kind answers with a fixed word.
  switch (a.kind) {
    case UserAction::Kind::kClick:
      return a.control;
    case UserAction::Kind::kEnter:
      return "enter";
    case UserAction::Kind::kEscape:
      return "escape";
    case UserAction::Kind::kCloseWindow:
      return "close";
    case UserAction::Kind::kSelect:
      return "select";
  }
  return {};
}

// An answer to a modal form as the input that gives it.
UserAction FormInput(const std::string& answer) {
  // An answer equal to one of these three words is never read as a button name; every other answer
  // becomes a click on that button.
  if (answer == "enter") return UserAction::Enter();
  if (answer == "escape") return UserAction::Escape();
  if (answer == "close") return UserAction::CloseWindow();
  return UserAction::Click(answer);
}

}  // namespace

// Pushes a Shown onto shown_ for exactly the scope of an inner run. It removes the entry on scope
// exit even when Fail throws out of the run. Removal is by pointer, so the entry goes wherever it
// sits in the stack.
class RecordingBackend::ShownGuard {
 public:
  ShownGuard(RecordingBackend& backend, Shown& shown) : backend_(backend), shown_(&shown) {
    backend_.shown_.push_back(shown_);
  }
  ~ShownGuard() {
    auto& list = backend_.shown_;
    list.erase(std::remove(list.begin(), list.end(), shown_), list.end());
  }
  ShownGuard(const ShownGuard&) = delete;
  ShownGuard& operator=(const ShownGuard&) = delete;

 private:
  RecordingBackend& backend_;
  Shown* shown_;
};

RecordingBackend::RecordingBackend(Backend& inner, UserActor* actor)
    : inner_(inner), actor_(actor) {
  // Registers this object for the inner front-end's callbacks. The destructor clears the
  // registration so no callback reaches a destroyed wrapper.
  inner_.SetListener(this);
}

RecordingBackend::~RecordingBackend() {
  inner_.SetListener(nullptr);
}

Size RecordingBackend::MeasureText(std::string_view text, const Font& font) const {
  return inner_.MeasureText(text, font);
}

Size RecordingBackend::ScreenSize() const {
  return inner_.ScreenSize();
}

void RecordingBackend::FormCreated(Form& form) {
  inner_.FormCreated(form);
  // Creation reaches the inner front-end before the recorder, and destruction (below) reaches the
  // recorder first, in mirrored order.
  recorder_.FormCreated(form);
}

void RecordingBackend::FormDestroyed(Form& form) {
  recorder_.FormDestroyed(form);
  inner_.FormDestroyed(form);
}

void RecordingBackend::FormShown(Form& form) {
  inner_.FormShown(form);
  recorder_.Invalidate(form);
}

void RecordingBackend::FormHidden(Form& form) {
  inner_.FormHidden(form);
  recorder_.Invalidate(form);
}

void RecordingBackend::InvalidateForm(Form& form) {
  inner_.InvalidateForm(form);
  recorder_.Invalidate(form);
}

void RecordingBackend::Invalidate(Component& component) {
  inner_.Invalidate(component);
  recorder_.Invalidate(component);
}

void RecordingBackend::Paint() {
  inner_.Paint();
  // Changes are recorded only after the inner front-end has painted them.
  recorder_.Record();
}

MsgDlgButton RecordingBackend::RunMessageDialog(const MessageDialogRequest& request) {
  // Changes pending so far are recorded before the dialog runs, so they precede its "dialog" line.
  recorder_.Record();
  // Once a run has failed, every later dialog throws before it is shown.
  if (Failed()) throw FatalUiError(failure_);
  Shown shown;
  shown.kind = Shown::Kind::kMessageDialog;
  shown.request = &request;
  shown.prompt = DialogPrompt(request);
  MsgDlgButton pressed;
  {
    // The guard's scope closes before tracing, so shown_ no longer lists this dialog while its
    // answer is written.
    ShownGuard guard(*this, shown);
    pressed = inner_.RunMessageDialog(request);
  }
  const Prompt& p = shown.prompt;
  // The prompt was taken before the dialog ran, so the line shows what was asked, with the pressed
  // button's name.
  TraceDialogAnswer(p.dialogKind, p.caption, p.text, p.buttons, ButtonName(pressed));
  return pressed;
}

int RecordingBackend::RunMessageBox(std::string_view text, std::string_view caption,
                                    std::uint32_t flags) {
  recorder_.Record();
  // A box is traced before it is shown, and without its answer. Its Shown keeps the default kind
  // kBox, so an actor acknowledges it with OK in DialogShown.
  platform::TraceLine("box").Str("caption", caption).Str("text", text).Emit();
  Shown shown;
  ShownGuard guard(*this, shown);
  return inner_.RunMessageBox(text, caption, flags);
}

void RecordingBackend::RunModalForm(Form& form) {
  recorder_.Record();
  if (Failed()) throw FatalUiError(failure_);
  Shown shown;
  shown.kind = Shown::Kind::kForm;
  shown.form = &form;
  // What the user is shown, taken before the answer closes the form.
  shown.prompt = FormPrompt(form);
  {
    ShownGuard guard(*this, shown);
    inner_.RunModalForm(form);
  }
  // When AnswerForm has already traced the answer, it is not traced twice. Otherwise the answer is
  // the last one UserActed stored, or "close" if no action reached the form.
  if (!shown.traced) TraceFormAnswer(shown.prompt, shown.answer);
}

void RecordingBackend::DialogShown() {
  Application* app = Application::Current();
  // Does nothing without an actor, without a modal part on the screen, or without a current
  // application.
  if (!actor_ || shown_.empty() || !app) return;
  // Only the innermost modal part is answered.
  Shown& shown = *shown_.back();
  switch (shown.kind) {
    case Shown::Kind::kBox:
      // Plain boxes are acknowledged without asking.
      inner_.TakeInput(*app, UserAction::Click(std::string(ButtonName(MsgDlgButton::kOk))));
      break;
    case Shown::Kind::kMessageDialog:
      AnswerMessageDialog(*app, shown);
      break;
    case Shown::Kind::kForm:
      AnswerForm(*app, shown);
      break;
  }
}

void RecordingBackend::AnswerMessageDialog(Application& app, const Shown& shown) {
  const Prompt& p = shown.prompt;
  std::optional<std::string> answer = AnswerTo(p);
  // Fail throws, so *answer below is never reached without a value.
  if (!answer) Fail("unexpected " + Describe(p) + "; " + Expectation());
  UserAction input;
  if (*answer == "enter") {
    input = UserAction::Enter();
  } else if (*answer == "escape" || *answer == "close") {
    // Escape and Close are accepted only for a dialog that has a cancel button.
    if (!shown.request->hasCancelButton) Fail("\"" + *answer + "\" does not close " + Describe(p));
    input = *answer == "escape" ? UserAction::Escape() : UserAction::CloseWindow();
  } else {
    // Any other answer must be the exact name of one of the prompt's buttons.
    if (std::find(p.buttons.begin(), p.buttons.end(), *answer) == p.buttons.end())
      Fail("\"" + *answer + "\" is not a button of " + Describe(p));
    input = UserAction::Click(*answer);
  }
  if (!inner_.TakeInput(app, input))
    Fail("\"" + *answer + "\" cannot be given to " + Describe(p) + " on this front-end");
}

void RecordingBackend::AnswerForm(Application& app, Shown& shown) {
  const Prompt& p = shown.prompt;
  std::optional<std::string> answer = AnswerTo(p);
  if (!answer) Fail("unexpected " + Describe(p) + "; " + Expectation());
  // The answer is traced before it is given, and traced is set so RunModalForm does not trace it
  // again after the form ends.
  TraceFormAnswer(p, *answer);
  shown.traced = true;
  if (!inner_.TakeInput(app, FormInput(*answer)))
    Fail("\"" + *answer + "\" does nothing in " + Describe(p));
  // A taken answer must end the form. If its modal result is still kNone, the run fails, unless
  // the application is terminating.
  if (shown.form->GetModalResult() == ModalResult::kNone && !app.Terminated())
    Fail(Describe(p) + " is still open after \"" + *answer + "\"");
}

std::optional<std::string> RecordingBackend::AnswerTo(const Prompt& prompt) {
  if (enterRepeating_) {
    // A key held for ever against a program that keeps asking: the run
    // would only grow its transcript.
    if (++enterAnswers_ > kHeldEnterLimit)
      Fail("the run cannot end: \"hold enter\" has answered " + std::to_string(kHeldEnterLimit) +
           " dialogs in a row, and the program asks again: " + Describe(prompt));
    return "enter";
  }
  // actor_ is not null here, because the only callers are reached from DialogShown, which checks
  // it.
  std::optional<std::string> answer = actor_->Answer(prompt);
  if (answer && *answer == "hold enter") {
    enterRepeating_ = true;
    enterAnswers_ = 1;
    return "enter";
  }
  return answer;
}

void RecordingBackend::UserActed(Form& form, const UserAction& action) {
  // The windows that stay on the screen record the user's actions; a modal
  // form records the last one as its answer.
  if (form.OwnedByApplication()) {
    // Marks the action as reported, so Perform's refuse does not emit a second "user" line for it.
    reported_ = true;
    UserEvent(form, action).Emit();
  }
  // The search runs from the innermost entry, so the nearest showing of this form gets the answer.
  for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) {
    if ((*it)->form == &form) {
      (*it)->answer = AnswerName(action);
      break;
    }
  }
}

void RecordingBackend::EndRequested(int signal, bool held) {
  platform::TraceLine("signal").Int("signal", signal).Str("action", held ? "held" : "end").Emit();
}

bool RecordingBackend::OfferInput(Application& app, bool busy) {
  // After a failure no input is offered, and the inner front-end is not asked either.
  if (Failed()) return false;
  if (actor_ && !app.Terminated()) {
    std::optional<UserAction> action = actor_->NextAction(Moment{busy, platform::NowNs()});
    if (action) {
      Perform(app, *action);
      return true;
    }
    // Nothing else can happen: no worker, no timer, no message. Waiting would
    // be for ever.
    if (!busy && !app.HasRunningTimer() && app.Queue().Empty())
      Fail("the window waits for the user, but " + Expectation());
  }
  // Also reached with no actor, after termination, or when the actor has no action yet.
  return inner_.OfferInput(app, busy);
}

void RecordingBackend::Perform(Application& app, const UserAction& a) {
  // Painting first records the window's state as the user saw it before acting.
  Paint();
  Form* form = app.MainForm();
  if (!form || !form->Visible()) Fail("no window to act on");
  reported_ = false;
  // A refused action is recorded as tried, then the run fails.
  const auto refuse = [&](const UserAction& tried, const std::string& problem) {
    if (!reported_) UserEvent(*form, tried).Emit();
    Fail(problem);
  };
  switch (a.kind) {
    case UserAction::Kind::kSelect: {
      ComboBox* list = nullptr;
      // An empty control name picks the first ComboBox in the form's component order.
      if (a.control.empty()) {
        for (Component* c : form->Components())
          if ((list = dynamic_cast<ComboBox*>(c))) break;
      } else {
        list = dynamic_cast<ComboBox*>(form->FindComponent(a.control));
      }
      if (!list) Fail("select: no list " + a.control + " in " + form->ClassName());
      // The action is rebuilt with the list's own name, so the transcript and the inner front-end
      // see a concrete control.
      const UserAction named = UserAction::Select(a.index, list->Name());
      if (!list->Enabled() || !list->Showing())
        refuse(named, "select: " + list->Name() + " is disabled");
      // The index must lie in 0..ItemCount-1; for 3 items, 3 is refused.
      if (a.index < 0 || a.index >= list->ItemCount())
        refuse(named, "select: " + list->Name() + " has no line " + std::to_string(a.index));
      if (!inner_.TakeInput(app, named))
        refuse(named, "select: no list " + a.control + " in " + form->ClassName());
      break;
    }
    case UserAction::Kind::kClick: {
      auto* button = dynamic_cast<BitBtn*>(form->FindComponent(a.control));
      if (!button) refuse(a, "click: no button " + a.control + " in " + form->ClassName());
      if (!button->Enabled() || !button->Showing())
        refuse(a, "click: " + a.control + " is " + (button->Enabled() ? "hidden" : "disabled"));
      if (!inner_.TakeInput(app, a))
        refuse(a, "click: no button " + a.control + " in " + form->ClassName());
      break;
    }
    case UserAction::Kind::kCloseWindow:
      if (!inner_.TakeInput(app, a)) refuse(a, "close: no window to act on");
      break;
    case UserAction::Kind::kEnter:
    case UserAction::Kind::kEscape:
      if (!inner_.TakeInput(app, a))
        refuse(a, std::string(ActionName(a.kind)) + ": no button takes it in " + form->ClassName());
      break;
  }
}

void RecordingBackend::Fail(const std::string& message) {
  // Only the first failure is kept, but each message still gets its own "error" event.
  if (failure_.empty()) failure_ = message;
  platform::TraceLine("error").Str("message", message).Emit();
  // The application is asked to terminate before the throw, so the run ends even if the exception
  // is caught.
  if (Application* app = Application::Current()) app->Terminate();
  throw FatalUiError(message);
}

std::string RecordingBackend::Expectation() const {
  std::string e = actor_ ? actor_->Expectation() : std::string();
  // An actor with no expectation, or no actor at all, is described as having nothing to do.
  return e.empty() ? "the user has nothing to do" : e;
}

void RecordingBackend::DiscardPendingInput() {
  // Discarding pending input also releases a held Enter, so the next dialog goes back to the
  // actor.
  enterRepeating_ = false;
  enterAnswers_ = 0;
  inner_.DiscardPendingInput();
}

void RecordingBackend::ShowOutcome(std::string_view outcome) {
  platform::TraceLine("outcome").Str("text", outcome).Emit();
  inner_.ShowOutcome(outcome);
}

void RecordingBackend::EndByKeptRequest(int sig) {
  inner_.EndByKeptRequest(sig);
  EndSignalHold::EndBy(sig);  // not reached: the front-end has ended the program
}

void RecordingBackend::WaitForEvents(Application& app, std::int64_t deadlineNs) {
  inner_.WaitForEvents(app, deadlineNs);
}

void RecordingBackend::Wake() {
  inner_.Wake();
}

// Passes through unchanged; the actor's own inputs go to inner_ directly rather than through this
// method.
bool RecordingBackend::TakeInput(Application& app, const UserAction& input) {
  return inner_.TakeInput(app, input);
}

}  // namespace tarvo::toolkit
