// The Windows front-end: the toolkit's forms as plain Win32 windows with the
// system's controls, the standard message dialogs and the plain message box
// as the system's message boxes.
//
// Each form has a window of its client size with a window per control
// (FormWindow), brought up to date with the model whenever the application
// paints. What the user does is posted to the application's message loop and
// carried out on the model there, as the window system's messages would be,
// so that a handler's error is shown by the loop's exception display. The
// loop waits for window messages, posted messages (a wake-up message from any
// thread) and the next timer together. Texts go to the wide-character
// interfaces, converted from UTF-8.
//
// Each input is reported to the listener before it is carried out, and each
// modal form once it is on the screen. The system's message boxes run their
// own loop: nobody can answer them in a person's place, and this front-end
// takes no such input (TakeInput).
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/windows/WindowsApi.h"
#include "toolkit/Backend.h"
#include "toolkit/win32/GdiFonts.h"
#include "toolkit/win32/PictureBitmaps.h"

namespace tarvo::toolkit::win32 {

class FormWindow;

class Win32Backend : public Backend {
 public:
  // Main thread: the thread that runs the application. Throws
  // std::runtime_error when no window can be shown here.
  Win32Backend();
  ~Win32Backend() override;
  Win32Backend(const Win32Backend&) = delete;
  Win32Backend& operator=(const Win32Backend&) = delete;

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

  // From the windows: the user did `what` to `form`; `action` carries it out
  // on the model in the message loop, unless the form is gone by then.
  void UserInput(Form& form, const UserAction& what, std::function<void()> action);

  FontCache& Fonts() const { return fonts_; }
  PictureBitmaps& Pictures() { return pictures_; }
  FormWindow* WindowOf(const Form& form) const;

 private:
  static LRESULT CALLBACK WakeProcedure(HWND window, UINT message, WPARAM w, LPARAM l);
  // Runs a message box; meanwhile posted messages and timers still run.
  int RunSystemMessageBox(const std::wstring& text, const std::wstring& caption, UINT style);
  void WhileMessageBoxShown();
  HWND ActiveFormWindow() const;

  mutable FontCache fonts_;
  PictureBitmaps pictures_;
  HWND wake_ = nullptr;
  std::atomic<bool> wakePending_{false};
  std::map<const Form*, std::unique_ptr<FormWindow>> windows_;
  std::vector<Form*> dirtyForms_;
  std::vector<Component*> dirty_;
  int inputs_ = 0;        // user inputs posted so far
  int messageBoxes_ = 0;  // message boxes showing now
  bool inMessageBoxTurn_ = false;
};

}  // namespace tarvo::toolkit::win32
