// The desktop front-end: the toolkit's forms as FLTK windows on an X display.
//
// Each form has a window of its client size with a widget per control
// (FormWindow), brought up to date with the model whenever the application
// paints. What the user does (a click, a chosen line, Enter, Escape, the
// close box) is posted to the message loop and acted on through the model,
// as the window system's messages would be, so that a handler's error is
// shown by the loop's exception display. Waiting waits for the display, a
// posted message (woken through Fl::awake from any thread) and the next timer
// together. The standard message dialogs and message boxes are windows of
// this front-end's own (MessageWindow).
//
// A UserActor may take the user's place (tests, demonstrations). It answers
// the dialogs and takes the main window's actions, which are then carried
// out through the same widgets a person uses; a dialog it did not expect, an
// action the window cannot take, or a window left waiting for an actor with
// nothing more to do ends the run as on the headless front-end (the failure
// is kept and FatalUiError thrown). Only such a run may use virtual time: its
// waits then go through the virtual clock.
//
// The windows' changes, dialogs and the user's actions are recorded as
// transcript events, as the headless front-end records them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/Backend.h"
#include "toolkit/UserActor.h"
#include "toolkit/desktop/ChangeRecorder.h"
#include "toolkit/desktop/PictureImages.h"

namespace tarvo::toolkit::desktop {

class FormWindow;
class MessageWindow;
struct MessageContent;

class FltkBackend : public Backend {
 public:
  // Connects to the display named by DISPLAY; throws std::runtime_error when
  // there is none (DesktopDisplayAvailable tells beforehand). Main thread.
  FltkBackend();
  ~FltkBackend() override;
  FltkBackend(const FltkBackend&) = delete;
  FltkBackend& operator=(const FltkBackend&) = delete;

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

  // From the windows' widgets: the user did `what` on `form`; `action` carries
  // it out on the model in the message loop, unless the form is gone by then.
  void UserInput(Form& form, const UserAction& what, std::function<void()> action);
  PictureImages& Images() { return images_; }

  // What is on the screen, for tests and screenshots.
  FormWindow* WindowOf(const Form& form) const;
  // The message dialog or box being shown; none otherwise.
  MessageWindow* ShownMessageWindow() const { return message_; }
  // The form being shown modally (the innermost); none otherwise.
  Form* ShownModalForm() const { return modalForm_; }

 private:
  [[noreturn]] void Fail(const std::string& message);
  std::string Expectation() const;
  // The actor's action on the main window, through its widgets.
  void Perform(Application& app, const UserAction& action);
  // Shows a message window until a button is pressed; returns its index.
  int RunMessageWindow(const MessageContent& content, const Prompt* prompt);

  UserActor* actor_ = nullptr;
  std::string failure_;
  PictureImages images_;
  ChangeRecorder recorder_;
  std::map<const Form*, std::unique_ptr<FormWindow>> windows_;
  std::vector<Form*> dirtyForms_;
  std::vector<Component*> dirty_;
  MessageWindow* message_ = nullptr;
  Form* modalForm_ = nullptr;
  int inputs_ = 0;          // user inputs posted so far
  std::string lastAnswer_;  // what the user last did in a modal form
};

}  // namespace tarvo::toolkit::desktop
