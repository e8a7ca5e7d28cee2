/*
 * Gives the short names that error messages use for user actions, and formats a pending dialog as
 * one line.
 */
#include "toolkit/UserActor.h"

namespace tarvo::toolkit {

std::string_view ActionName(UserAction::Kind kind) {
  switch (kind) {
    case UserAction::Kind::kSelect:
      return "select";
    case UserAction::Kind::kClick:
      return "click";
    case UserAction::Kind::kCloseWindow:
      return "close";
    case UserAction::Kind::kEnter:
      return "enter";
    case UserAction::Kind::kEscape:
      return "escape";
  }
  return "?";
}

std::string Describe(const Prompt& p) {
  // A modal form is shown by its class name and caption, and any other prompt by its dialog kind
  // and text, such as: Warning dialog "Disk full".
  if (p.kind == Prompt::Kind::kForm) return "form " + p.form + " \"" + p.caption + "\"";
  return p.dialogKind + " dialog \"" + p.text + "\"";
}

}  // namespace tarvo::toolkit
