// The user as the headless front-end sees it: someone who answers dialogs as
// they appear and, when the window waits, takes the next action. Tests and
// the scenario runner implement it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvo::toolkit {

// A dialog that needs an answer.
struct Prompt {
  enum class Kind { kMessageDialog, kForm };
  Kind kind = Kind::kMessageDialog;
  std::string form;        // modal forms: the class name, "TUpdateCfm"
  std::string dialogKind;  // message dialogs: "Warning", "Error", "Information", ...
  std::string caption;
  std::string text;                  // message dialogs
  std::vector<std::string> buttons;  // message dialogs: "Yes", "No", "OK", "Cancel"
  // Modal forms: the showing labels' and buttons' texts by control name, and
  // the control that has the focus (empty: none).
  std::vector<std::pair<std::string, std::string>> texts;
  std::string focus;
};

// Something the user does to the main window.
struct UserAction {
  enum class Kind {
    kSelect,       // choose line `index` of a drop-down list (`control`, or the first one)
    kClick,        // click the button `control`
    kCloseWindow,  // press the title bar's close box
    kEnter,
    kEscape,
  };
  Kind kind = Kind::kClick;
  std::string control;
  int index = -1;

  static UserAction Select(int index, std::string control = {}) {
    return {Kind::kSelect, std::move(control), index};
  }
  static UserAction Click(std::string control) { return {Kind::kClick, std::move(control), -1}; }
  static UserAction CloseWindow() { return {Kind::kCloseWindow, {}, -1}; }
  static UserAction Enter() { return {Kind::kEnter, {}, -1}; }
  static UserAction Escape() { return {Kind::kEscape, {}, -1}; }
};

std::string_view ActionName(UserAction::Kind kind);  // "select", "click", "close", ...

// When the user is asked for an action.
struct Moment {
  // True while worker threads run or a handler processes pending messages;
  // false when the window simply waits for the user.
  bool busy = false;
  std::int64_t nowNs = 0;
};

class UserActor {
 public:
  virtual ~UserActor() = default;
  // The answer to a dialog: for a message dialog a button ("Yes", "No", "OK",
  // "Cancel"); for a modal form a button's control name; for both "enter"
  // (the key: the focused button, else the default one), "escape", or "close"
  // (closed by other means). None: the dialog was not expected, and the run
  // fails.
  virtual std::optional<std::string> Answer(const Prompt& prompt) = 0;
  // The next action, or none to let time pass.
  virtual std::optional<UserAction> NextAction(const Moment& moment) = 0;
  // What the user would do next, for error messages.
  virtual std::string Expectation() const { return {}; }
};

// One line for error messages: Warning dialog "text" / form TUpdateCfm "caption".
std::string Describe(const Prompt& prompt);

}  // namespace tarvo::toolkit
