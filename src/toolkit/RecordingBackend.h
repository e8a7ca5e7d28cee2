// A front-end wrapped for a recorded run. Whichever front-end draws the
// windows and takes the person's input (headless, terminal, desktop,
// Windows), this one records the run as transcript events: what the
// application's windows show (ChangeRecorder), the user's actions on the main
// window, the dialogs with their answers, the message boxes and held end
// requests. The scenario runner and tarvo-sim run put it around the front-end
// they run with.
//
// Given a UserActor, the actor plays the user through the wrapped front-end:
// it answers each dialog as it appears (FrontEndListener::DialogShown) and
// takes the main window's actions whenever the window waits, carried out
// through the front-end's own widgets (Backend::TakeInput). Plain message
// boxes are acknowledged without asking. The answer "hold enter" presses
// Enter and keeps it down: the key repeats into the next dialog unless the
// program discards pending input first; a held Enter that has answered
// kHeldEnterLimit dialogs in a row, the program still asking, cannot end the
// run and ends it as refused. A dialog the actor did not expect,
// an answer or action the window cannot take, or a window left waiting for
// an actor with nothing more to do while no timer, worker or message could
// change anything ends the run: the failure is kept, an "error" event
// recorded, the application asked to terminate and FatalUiError thrown. Once
// failed, every later dialog fails at once.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/Backend.h"
#include "toolkit/ChangeRecorder.h"
#include "toolkit/FrontEndListener.h"
#include "toolkit/UserActor.h"

namespace tarvo::toolkit {

class RecordingBackend final : public Backend, private FrontEndListener {
 public:
  // actor: who plays the user; none: a person at the screen.
  explicit RecordingBackend(Backend& inner, UserActor* actor = nullptr);
  ~RecordingBackend() override;
  RecordingBackend(const RecordingBackend&) = delete;
  RecordingBackend& operator=(const RecordingBackend&) = delete;

  Backend& Inner() const { return inner_; }
  void SetActor(UserActor* actor) { actor_ = actor; }
  // The first failure of an actor's run; empty when there was none.
  const std::string& Failure() const { return failure_; }
  bool Failed() const { return !failure_.empty(); }

  Size MeasureText(std::string_view text, const Font& font) const override;
  Size ScreenSize() const override;

  void FormCreated(Form& form) override;
  void FormDestroyed(Form& form) override;
  void FormShown(Form& form) override;
  void FormHidden(Form& form) override;
  void InvalidateForm(Form& form) override;
  void Invalidate(Component& component) override;
  void Paint() override;

  MsgDlgButton RunMessageDialog(const MessageDialogRequest& request) override;
  int RunMessageBox(std::string_view text, std::string_view caption, std::uint32_t flags) override;
  void RunModalForm(Form& form) override;

  bool OfferInput(Application& app, bool busy) override;
  void DiscardPendingInput() override;
  void WaitForEvents(Application& app, std::int64_t deadlineNs) override;
  void Wake() override;
  bool TakeInput(Application& app, const UserAction& input) override;
  void ShowOutcome(std::string_view outcome) override;
  [[noreturn]] void EndByKeptRequest(int sig) override;

  // How many dialogs in a row a held Enter may answer: more than any of the
  // program's own sequences of dialogs has, so only a loop without end
  // reaches it.
  static constexpr int kHeldEnterLimit = 32;

 private:
  // A modal part on the screen, innermost last.
  struct Shown {
    enum class Kind { kBox, kMessageDialog, kForm };
    Kind kind = Kind::kBox;
    const MessageDialogRequest* request = nullptr;  // message dialogs
    Form* form = nullptr;                           // modal forms
    Prompt prompt;
    std::string answer = "close";  // what the user last did to the form
    bool traced = false;           // the form's answer is in the transcript
  };
  class ShownGuard;

  void DialogShown() override;
  void UserActed(Form& form, const UserAction& action) override;
  void EndRequested(int signal, bool held) override;

  [[noreturn]] void Fail(const std::string& message);
  std::string Expectation() const;
  // The actor's answer; a repeating Enter answers before the actor is asked.
  std::optional<std::string> AnswerTo(const Prompt& prompt);
  void AnswerMessageDialog(Application& app, const Shown& shown);
  void AnswerForm(Application& app, Shown& shown);
  // The actor's action on the main window.
  void Perform(Application& app, const UserAction& action);

  Backend& inner_;
  UserActor* actor_;
  ChangeRecorder recorder_;
  std::vector<Shown*> shown_;
  std::string failure_;
  bool enterRepeating_ = false;
  int enterAnswers_ = 0;   // dialogs the held Enter has answered
  bool reported_ = false;  // the front-end reported the action being performed
};

}  // namespace tarvo::toolkit
