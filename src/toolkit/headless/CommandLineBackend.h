// The front-end of `tarvo --update`: like the headless one it draws nothing,
// and it answers the program's dialogs itself, as the command line says. A
// message dialog that only informs (an error, a notice: one button) is
// written to the console and acknowledged. A question (Yes and No, or OK and
// Cancel) is answered Yes (OK) with --yes; otherwise it is written to the
// console and put to the person at the terminal as "[y/N]", No (Cancel)
// unless they answer y or yes; with nobody to answer it is No. The plain
// message box is written to the console. A modal form or a window waiting
// for the user ends the run as on the headless front-end.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "toolkit/headless/HeadlessBackend.h"

namespace tarvo::toolkit {

struct CommandLineConsole {
  // Where texts and questions go (standard error); none: nowhere.
  std::ostream* out = nullptr;
  // Put before a text's first line: "tarvo: ".
  std::string prefix;
  // --yes: every question is answered Yes without being asked.
  bool assumeYes = false;
  // The person's answer to a question, one line; empty: nobody can answer
  // (no terminal); none returned: the input ended.
  std::function<std::optional<std::string>()> readAnswer;
};

class CommandLineBackend final : public HeadlessBackend {
 public:
  explicit CommandLineBackend(CommandLineConsole console);

  MsgDlgButton RunMessageDialog(const MessageDialogRequest& request) override;
  int RunMessageBox(std::string_view text, std::string_view caption, std::uint32_t flags) override;

 private:
  void Write(std::string_view text, std::string_view end, bool prefixed);

  CommandLineConsole console_;
};

}  // namespace tarvo::toolkit
