// Keyboard focus and keys for one form on the terminal. The model has no
// focus of its own, so the front-end keeps it: the drop-down lists and
// buttons that are enabled and showing, in tab order, take it in turn. A form
// starts with its default button focused, if it has one (so Enter does what
// the form's Enter does), otherwise with its first control.
//
// Keys: Tab and Shift-Tab (and Left and Right between buttons) move the focus;
// Enter or Space presses the focused button; on the list, Up and Down choose
// the previous or next line at once, and Enter, Space, Alt-Down or F4 open it
// as a pop-up, in which Up, Down, Home, End and the page keys move, Enter
// chooses and Escape closes it unchanged. A letter presses the button whose
// caption marks it with '&'. Escape outside the pop-up is for the caller: a
// dialog's cancel button or the window's close request.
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
    kEnter,   // Enter with nothing focused: the default button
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
  // The controls that can take the focus now, in tab order.
  std::vector<Control*> Stops() const;
  // The focused control, moved on to the next stop when it can no longer
  // take the focus (disabled or hidden); none when nothing can.
  Control* Focused();

  bool PopupOpen() const { return popup_ != nullptr; }
  ComboBox* Popup() const { return popup_; }
  // The highlighted line of the open pop-up, kept within its lines.
  int Highlight() const;

  FormCommand HandleKey(const Key& key);

 private:
  void Move(int direction);
  void OpenPopup(ComboBox& list);
  FormCommand ChooseInPopup();

  Form* form_;
  Control* focused_ = nullptr;
  int focusRank_ = -1;  // tab rank of the last focused control
  ComboBox* popup_ = nullptr;
  int highlight_ = 0;
};

// The tab rank of a control: its tab order when set, else its declared place.
int TabRank(const Form& form, const Control& control);

// Caption of a button without its '&' marks ("&&" stays "&"), and the
// position in bytes of the marked character, or -1.
struct ButtonText {
  std::string text;
  int mark = -1;
};
ButtonText StripAccelerator(std::string_view caption);

}  // namespace tarvo::toolkit::terminal
