// The front-end of `tarvo --update`: a notice is written and acknowledged; a
// question is answered yes with --yes, asked of the person at a terminal
// ("[y/N]", no unless they say y or yes), and no where nobody can answer.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "toolkit/Application.h"
#include "toolkit/MessageDialog.h"
#include "toolkit/headless/CommandLineBackend.h"

namespace tarvo::toolkit {
namespace {

using B = MsgDlgButton;

// A question with more than one button and no --yes is asked once of a person at a terminal.
// Otherwise the result follows from the flags alone.
struct Case {
  const char* name;
  MsgDlgType type;
  std::initializer_list<B> buttons;
  const char* text;
  bool yes;            // --yes
  bool terminal;       // somebody can answer
  const char* answer;  // what they type; nullptr: the input ends
  ModalResult result;
  const char* written;  // what the console shows
};

// Yes/No questions get " [y/N] " after the text. OK/Cancel questions put "Continue? [y/N] " on a
// new line. The answer is trimmed and read in either case, so " Y " counts as yes. An ended input
// writes a newline and gives the negative result. Without a terminal, a question gives the
// negative result and writes a line pointing to --yes.
const Case kCases[] = {
    {"ErrorIsWrittenAndAcknowledged",
     MsgDlgType::kError,
     {B::kOk},
     "No F/W in executable !",
     false,
     false,
     nullptr,
     ModalResult::kOk,
     "tarvo: No F/W in executable !\n"},
    {"YesAnswersWithoutAsking",
     MsgDlgType::kWarning,
     {B::kYes, B::kNo},
     "Go on?",
     true,
     false,
     nullptr,
     ModalResult::kYes,
     ""},
    {"YesAnswersOkCancel",
     MsgDlgType::kWarning,
     {B::kOk, B::kCancel},
     "Checklist",
     true,
     false,
     nullptr,
     ModalResult::kOk,
     ""},
    {"PersonSaysY",
     MsgDlgType::kWarning,
     {B::kYes, B::kNo},
     "Go on?",
     false,
     true,
     " Y ",
     ModalResult::kYes,
     "Go on? [y/N] "},
    {"PersonSaysYes",
     MsgDlgType::kWarning,
     {B::kOk, B::kCancel},
     "Checklist",
     false,
     true,
     "yes",
     ModalResult::kOk,
     "Checklist\nContinue? [y/N] "},
    {"EnterAloneIsNo",
     MsgDlgType::kWarning,
     {B::kYes, B::kNo},
     "Go on?",
     false,
     true,
     "",
     ModalResult::kNo,
     "Go on? [y/N] "},
    {"AnythingElseIsNo",
     MsgDlgType::kWarning,
     {B::kYes, B::kNo},
     "Go on?",
     false,
     true,
     "yep",
     ModalResult::kNo,
     "Go on? [y/N] "},
    {"InputEndedIsNo",
     MsgDlgType::kWarning,
     {B::kOk, B::kCancel},
     "Checklist",
     false,
     true,
     nullptr,
     ModalResult::kCancel,
     "Checklist\nContinue? [y/N] \n"},
    {"NobodyToAskIsNo",
     MsgDlgType::kWarning,
     {B::kYes, B::kNo},
     "Go on?",
     false,
     false,
     nullptr,
     ModalResult::kNo,
     "Go on?\ntarvo: nobody at a terminal to answer; --yes answers yes\n"},
};

class CommandLineBackendTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineBackendTest, AnswersAsTheCommandLineSays) {
  const Case& c = GetParam();
  std::ostringstream console;
  int asked = 0;
  CommandLineConsole setup;
  setup.out = &console;
  setup.prefix = "tarvo: ";
  setup.assumeYes = c.yes;
  // readAnswer is set only when somebody can answer. Each call is counted, and it returns nullopt
  // when the case models ended input.
  if (c.terminal) {
    setup.readAnswer = [&]() -> std::optional<std::string> {
      ++asked;
      if (!c.answer) return std::nullopt;
      return std::string(c.answer);
    };
  }
  CommandLineBackend backend(setup);
  Application app(backend);
  EXPECT_EQ(MessageDlg(c.text, c.type, c.buttons), c.result);
  EXPECT_EQ(console.str(), c.written);
  // Asked exactly once only at a terminal, without --yes and with more than one button. A
  // one-button notice is never asked.
  EXPECT_EQ(asked, c.terminal && !c.yes && c.buttons.size() > 1 ? 1 : 0);
}

// Uses each case's name as the test name, so names must be unique and valid as identifiers.
INSTANTIATE_TEST_SUITE_P(Dialogs, CommandLineBackendTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

TEST(CommandLineBackend, MessageBoxIsWritten) {
  std::ostringstream console;
  CommandLineConsole setup;
  setup.out = &console;
  setup.prefix = "tarvo: ";
  CommandLineBackend backend(setup);
  Application app(backend);
  // The message box returns 1 and writes the prefix and the text. The caption is not written.
  EXPECT_EQ(app.MessageBox("Access denied !", "Error ...", 0), 1);
  EXPECT_EQ(console.str(), "tarvo: Access denied !\n");
}

}  // namespace
}  // namespace tarvo::toolkit
