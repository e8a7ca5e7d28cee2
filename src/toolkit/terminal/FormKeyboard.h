// Keys for one form on the terminal. The focus is the form's own (the
// model's): the drop-down lists and buttons that are enabled and showing, in
// tab order, take it in turn, and a form opens with its first one focused.
//
// Keys: Tab and Shift-Tab (and Left and Right between buttons) move the focus;
// Enter or Space presses the focused button; on the list, Up and Down choose
// the previous or next line at once, and Space, Alt-Down or F4 open it as a
// pop-up, in which Up, Down, Home, End and the page keys move, Enter chooses
// and Escape closes it unchanged. Enter on the list presses the form's default
// button, or opens the list when the form has none. A letter presses the
// button whose caption marks it with '&'. Escape outside the pop-up is for the
// caller: a dialog's cancel button or the window's close request.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/terminal/KeyDecoder.h"

namespace tarvo::toolkit {
class ComboBox;
class Control;
class Form;
}  // namespace tarvo::toolkit

namespace tarvo::toolkit::terminal {

// What a key asks of the form; the caller carries it out through the model.
struct FormCommand {
  enum class Kind {
    kNone,    // the key means nothing here
    kRedraw,  // focus or pop-up changed
    kClick,   // click `control` (a button)
    kSelect,  // choose line `index` of `control` (a list)
    kEnter,   // Enter with no button focused: the default button
    kEscape,  // Escape: the cancel button, or a close request
  };
  Kind kind = Kind::kNone;
  Control* control = nullptr;
  int index = -1;
};

class FormKeyboard {
 public:
  explicit FormKeyboard(Form& form);

  Form& GetForm() const { return *form_; }
  // The focused control (Form::ActiveControl); none when nothing can take it.
  Control* Focused() const;

  bool PopupOpen() const { return popup_ != nullptr; }
  ComboBox* Popup() const { return popup_; }
  // The highlighted line of the open pop-up, kept within its lines.
  int Highlight() const;

  FormCommand HandleKey(const Key& key);

 private:
  void OpenPopup(ComboBox& list);
  FormCommand ChooseInPopup();

  Form* form_;
  ComboBox* popup_ = nullptr;
  int highlight_ = 0;
};

// Caption of a button without its '&' marks ("&&" stays "&"), and the
// position in bytes of the marked character, or -1.
struct ButtonText {
  std::string text;
  int mark = -1;
};
ButtonText StripAccelerator(std::string_view caption);

}  // namespace tarvo::toolkit::terminal
