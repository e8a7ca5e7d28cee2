// The window of a form: a top-level window whose client area is the form's,
// with a window per control (ControlWindow) and the form's own drawing (its
// colour and its bevels). What the user does there (a click, a chosen line,
// Enter, Escape, the close box) goes to the backend, which carries it out on
// the model in the message loop.
//
// The focus is the model's (Form::ActiveControl): the form's window hands the
// system's focus to the model's focused control when it is activated and
// whenever the model moves it, the model follows when a click or the dialog
// keys move the system's focus, and the lists and buttons lie in the z-order
// of the form's tab order, which the dialog keys follow.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/windows/WindowsApi.h"
#include "toolkit/Form.h"
#include "toolkit/win32/ControlWindow.h"

namespace tarvo::toolkit::win32 {

class Win32Backend;

class FormWindow {
 public:
  // Registers the window class once per process.
  static const wchar_t* ClassName();

  FormWindow(Form& form, Win32Backend& backend);
  ~FormWindow();
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  HWND Handle() const { return window_; }
  Form& Model() const { return form_; }
  ControlWindow* ControlOf(const Component& component) const;
  ControlWindow* ControlOf(std::string_view name) const;

  // Caption, placement, window menu and visibility.
  void SyncFrame();
  // The window menu alone: the model's menu changes without telling anyone.
  void SyncMenu();
  void Sync(Component& component);
  void SyncAll();
  // The system's focus to the model's focused control, when this window is
  // the active one.
  void ApplyFocus();

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);
  void Command(int id, int code);
  void FocusControl();
  // The system's focus moved to one of the controls: the model follows.
  void TakeFocus(HWND focused);
  void OrderTabStops();
  void PaintForm();
  ControlWindow* ControlOfId(int id) const;
  ControlWindow* ControlOfWindow(HWND window) const;
  HWND OwnerWindow() const;

  Form& form_;
  Win32Backend& backend_;
  HWND window_ = nullptr;
  HWND tooltip_ = nullptr;
  HBRUSH background_ = nullptr;
  COLORREF backgroundColor_ = 0;
  std::vector<std::unique_ptr<ControlWindow>> controls_;
  std::map<const Component*, ControlWindow*> byComponent_;
  int shown_ = -1;
  std::wstring caption_;
  bool captionSet_ = false;
  std::vector<MenuCommand> menu_;
  RECT placement_ = {};  // the model's client area last applied
  bool placed_ = false;
};

}  // namespace tarvo::toolkit::win32
