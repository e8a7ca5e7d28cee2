// What a front-end provides to the toolkit. The model (forms, controls,
// application, message loop) is the same for every front-end; a front-end
// measures text, draws the model, runs the modal dialogs and brings in the
// user's input. The headless front-end keeps the model only. What the user
// does and which dialogs appear is told to a FrontEndListener; recording it
// and playing the user in a person's place is RecordingBackend's, which wraps
// any front-end.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "toolkit/EndSignalHold.h"
#include "toolkit/Font.h"
#include "toolkit/FrontEndListener.h"
#include "toolkit/Geometry.h"
#include "toolkit/MessageDialog.h"

namespace tarvo::toolkit {

class Application;
class Component;
class Form;

class Backend {
 public:
  virtual ~Backend() = default;

  // Size of a text in a font; line feeds break lines.
  virtual Size MeasureText(std::string_view text, const Font& font) const = 0;
  virtual Size ScreenSize() const = 0;

  // The model changed. A front-end may redraw at once or wait for Paint.
  // FormDestroyed comes before the form's components go away.
  virtual void FormCreated(Form& form) = 0;
  virtual void FormDestroyed(Form& form) = 0;
  virtual void FormShown(Form& form) = 0;
  virtual void FormHidden(Form& form) = 0;
  virtual void InvalidateForm(Form& form) = 0;  // caption, position, visibility
  virtual void Invalidate(Component& component) = 0;
  // Bring the screen up to date: called whenever the application processes
  // its messages, before it waits and before any dialog appears.
  virtual void Paint() = 0;

  // Modal parts. Each returns only when the user has answered; they may run
  // the application's messages meanwhile (Application::HandleMessage).
  virtual MsgDlgButton RunMessageDialog(const MessageDialogRequest& request) = 0;
  // The plain box with a single OK button; returns 1.
  virtual int RunMessageBox(std::string_view text, std::string_view caption,
                            std::uint32_t flags) = 0;
  // Returns once the form's modal result is set (or the application is
  // terminating, which leaves Cancel).
  virtual void RunModalForm(Form& form) = 0;

  // The user's turn: take one piece of user input, if there is any, and act on
  // it through the model (select a line, click a button, ...). busy is true
  // while worker threads run or the program is processing messages in the
  // middle of a handler. Returns whether something was done.
  virtual bool OfferInput(Application& app, bool busy) = 0;
  // Drops user input that has arrived but not been taken yet: keys typed
  // ahead, or repeating while a key is held down.
  virtual void DiscardPendingInput() {}
  // Waits until a message is posted, user input arrives or the clock reaches
  // deadlineNs (negative: no deadline).
  virtual void WaitForEvents(Application& app, std::int64_t deadlineNs) = 0;
  // Called from any thread after a message was posted, to end a wait.
  virtual void Wake() = 0;

  // Input in a person's place, from someone who plays the user: carried out
  // at once, through the front-end's own widgets where it has them, on what
  // is on top of the screen. A message dialog takes Click with a button's
  // name ("Yes"), Enter, Escape and CloseWindow; a modal form Click with a
  // button's control name, Enter, Escape and CloseWindow; otherwise the main
  // window takes every action. Returns false when the input is not taken (no
  // such widget, no button for Enter, a front-end that takes no such input).
  virtual bool TakeInput(Application& app, const UserAction& input) {
    (void)app;
    (void)input;
    return false;
  }

  // The run ends on a request to end the program that waited for a firmware
  // write and the drive's word on it (Application::TakeEndRequest): says
  // what the program did (`outcome`, lines with their line feeds) where the
  // user sees it, once the windows will no longer be drawn. The default
  // writes it on standard error.
  virtual void ShowOutcome(std::string_view outcome) {
    std::fwrite(outcome.data(), 1, outcome.size(), stderr);
    std::fflush(stderr);
  }
  // A request to end the program (signal sig) was kept while the end had to
  // wait; nothing holds it any more, and the program did not end its run by
  // itself. Ends the program by the signal, saying first what it did to the
  // drives where the user sees it. The default: EndSignalHold::EndBy.
  [[noreturn]] virtual void EndByKeptRequest(int sig) { EndSignalHold::EndBy(sig); }

  // Where the front-end reports the user's side of the run; none: nobody
  // listens. The listener must outlive its registration.
  void SetListener(FrontEndListener* listener) { listener_ = listener; }

 protected:
  FrontEndListener& Listener() const {
    static FrontEndListener nobody;
    return listener_ ? *listener_ : nobody;
  }

 private:
  FrontEndListener* listener_ = nullptr;
};

}  // namespace tarvo::toolkit
