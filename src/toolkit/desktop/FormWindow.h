// The window of one form: a double-buffered FLTK window of the form's client
// size with one widget per control at its place, kept in step with the model
// (Sync). Drawn controls (labels, bevels, pictures) lie beneath the controls
// that are windows of their own (lists, bars, buttons, group boxes), each group
// in declared order, as on the window system the forms come from. The user's
// input becomes actions on the model through the front-end.
//
// The focus is the model's (Form::ActiveControl): the window puts FLTK's
// focus where the model has it when it opens and whenever the model moves it,
// takes it back into the model when a click or FLTK's own arrow keys move it,
// and moves it by the form's tab order on Tab. The button Enter presses (the
// focused one, else the default one) carries the dark outline.
#pragma once

#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Widget.H>

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/Form.h"
#include "toolkit/desktop/TitleBar.h"

namespace tarvo::toolkit {
class Component;
class Control;
}  // namespace tarvo::toolkit

namespace tarvo::toolkit::desktop {

class FltkBackend;
class ButtonWidget;
class DropDownWidget;

class FormWindow : public Fl_Double_Window {
 public:
  FormWindow(Form& form, FltkBackend& backend);
  ~FormWindow() override;

  Form& GetForm() const { return form_; }

  // Brings a control's widget up to date with the model.
  void Sync(Component& component);
  void SyncAll();
  // Caption, place on the screen and icon, before the window is shown.
  void SyncFrame();
  // The title bar's boxes of a shown window, as the window menu now allows.
  void SyncTitleBar();

  // The widget of a control; none for the timer or an unknown name.
  Fl_Widget* WidgetOf(std::string_view controlName) const;
  ButtonWidget* ButtonOf(std::string_view controlName) const;
  DropDownWidget* ListOf(std::string_view controlName) const;

  // Enter, Escape and the title bar's close box, as the user gives them.
  void PressKey(int key);
  void CloseBox();

  // FLTK's focus to the model's focused control, when this window is the one
  // that takes the keys.
  void ApplyFocus();

  int handle(int event) override;

 private:
  struct View {
    Control* control = nullptr;
    Fl_Widget* widget = nullptr;
  };
  void Build(Control* parent, Fl_Group* into);
  Fl_Widget* Create(Control& control);
  // A click or FLTK's arrow keys moved the focus: the model follows.
  void TakeFocusFromWidgets();
  void SyncEnterButton();
  static void OnButton(Fl_Widget* widget, void* control);
  static void OnList(Fl_Widget* widget, void* control);
  static void OnClose(Fl_Widget* window, void*);

  Form& form_;
  FltkBackend& backend_;
  std::map<const Component*, View> views_;
  std::string caption_;
  std::optional<TitleBar> titleBar_;  // as last told to the window manager
};

}  // namespace tarvo::toolkit::desktop
