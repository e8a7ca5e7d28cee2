/*
 * Answers message dialogs and message boxes on a console instead of a screen, and keeps the
 * headless behaviour for everything else. All output goes through Write, which does nothing
 * without a stream. Questions are put through the console's readAnswer callback, and the reply is
 * judged by IsYes.
 */
#include "toolkit/headless/CommandLineBackend.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace tarvo::toolkit {

namespace {

bool Has(const MessageDialogRequest& r, MsgDlgButton b) {
  return std::find(r.buttons.begin(), r.buttons.end(), b) != r.buttons.end();
}

// Trims trailing whitespace and leading spaces and tabs, then lowercases: "  Yes \n" becomes "yes"
// and counts as yes, while "yeah" does not.
bool IsYes(std::string answer) {
  while (!answer.empty() && std::isspace(static_cast<unsigned char>(answer.back())))
    answer.pop_back();
  const std::size_t first = answer.find_first_not_of(" \t");
  answer.erase(0, first == std::string::npos ? answer.size() : first);
  for (char& c : answer) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return answer == "y" || answer == "yes";
}

}  // namespace

CommandLineBackend::CommandLineBackend(CommandLineConsole console) : console_(std::move(console)) {}

void CommandLineBackend::Write(std::string_view text, std::string_view end, bool prefixed) {
  if (!console_.out) return;
  if (prefixed) *console_.out << console_.prefix;
  *console_.out << text << end;
  // Flushed so that a question is visible before readAnswer blocks.
  console_.out->flush();
}

MsgDlgButton CommandLineBackend::RunMessageDialog(const MessageDialogRequest& r) {
  const bool yesNo = Has(r, MsgDlgButton::kYes) && Has(r, MsgDlgButton::kNo);
  const bool okCancel = Has(r, MsgDlgButton::kOk) && Has(r, MsgDlgButton::kCancel);
  // A dialog with neither pair only informs: it is printed with the prefix and answered with its
  // default button.
  if (!yesNo && !okCancel) {
    Write(r.text, "\n", true);
    return r.defaultButton;
  }
  // When a dialog has both pairs, Yes and No take precedence over OK and Cancel.
  const MsgDlgButton yes = yesNo ? MsgDlgButton::kYes : MsgDlgButton::kOk;
  const MsgDlgButton no = yesNo ? MsgDlgButton::kNo : MsgDlgButton::kCancel;
  if (console_.assumeYes) return yes;
  if (!console_.readAnswer) {
    Write(r.text, "\n", false);
    Write("nobody at a terminal to answer; --yes answers yes", "\n", true);
    return no;
  }
  const bool endsInQuestion = !r.text.empty() && r.text.back() == '?';
  // A text ending in '?' gets the prompt on the same line; any other text is followed by a
  // "Continue?" line. Neither ends the line, so the answer is typed after the prompt.
  Write(r.text, endsInQuestion ? " [y/N] " : "\nContinue? [y/N] ", false);
  const std::optional<std::string> answer = console_.readAnswer();
  // When input ends, the cursor is left after the prompt; the newline keeps later output on a line
  // of its own, and the answer is No.
  if (!answer && console_.out) *console_.out << "\n";
  return answer && IsYes(*answer) ? yes : no;
}

int CommandLineBackend::RunMessageBox(std::string_view text, std::string_view, std::uint32_t) {
  Write(text, "\n", true);
  return 1;
}

}  // namespace tarvo::toolkit
