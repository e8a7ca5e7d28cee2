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
// Each input is reported to the listener before it is carried out, and each
// dialog once it is on the screen. Someone playing the user in a person's
// place (RecordingBackend with a UserActor, for tests and demonstrations)
// answers there; their input (TakeInput) goes through the same widgets a
// person uses and is carried out at once. Under virtual time (a scripted
// run) the waits go through the virtual clock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/Backend.h"
#include "toolkit/UserActor.h"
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
  // Input on the main window, through its widgets.
  bool ActOnMainWindow(Application& app, const UserAction& input);
  // Input on the message window shown.
  bool AnswerMessageWindow(const UserAction& input);
  // Shows a message window until a button is pressed; returns its index.
  // names: the buttons' names, for input given by name.
  int RunMessageWindow(const MessageContent& content, std::vector<std::string> names);

  PictureImages images_;
  std::map<const Form*, std::unique_ptr<FormWindow>> windows_;
  std::vector<Form*> dirtyForms_;
  std::vector<Component*> dirty_;
  MessageWindow* message_ = nullptr;
  const MessageContent* messageContent_ = nullptr;
  std::vector<std::string> messageNames_;  // the message window's buttons by name
  Form* modalForm_ = nullptr;
  int inputs_ = 0;       // user inputs posted so far
  bool direct_ = false;  // input given through TakeInput: carried out at once
};

}  // namespace tarvo::toolkit::desktop
