/*
 * Tests message dialogs at two levels. MakeMessageDialog puts the buttons in a fixed order, picks
 * the default and cancel buttons, and takes the caption from the dialog type when none is given.
 * MessageDlg then runs on the headless fixture, where each scripted answer picks a button and the
 * dialog transcript is captured. Further tests show that an unexpected dialog or a wrong answer
 * throws FatalUiError, terminates the application and keeps failing every later dialog, and that
 * MessageDlg without an application throws logic_error.
 */
#include <gtest/gtest.h>

#include "tests/toolkit/HeadlessFixture.h"
#include "toolkit/MessageDialog.h"

namespace tarvo::toolkit {
namespace {

using testing::Answer;
using testing::HeadlessFixture;

using B = MsgDlgButton;

// Whatever order the buttons are given in, they are shown as Yes before No and Ok before Cancel.
// The first button shown is the default. The cancel button is Cancel, else No, else a lone Ok, and
// Abort, Retry and Ignore have no cancel button.
TEST(MessageDialogRequest, OrderDefaultAndCancelButtons) {
  struct Case {
    std::initializer_list<B> given;
    std::vector<B> shown;
    B defaultButton;
    bool hasCancel;
    B cancelButton;
  } cases[] = {
      {{B::kNo, B::kYes}, {B::kYes, B::kNo}, B::kYes, true, B::kNo},
      {{B::kCancel, B::kOk}, {B::kOk, B::kCancel}, B::kOk, true, B::kCancel},
      {{B::kOk}, {B::kOk}, B::kOk, true, B::kOk},
      {{B::kYes, B::kNo, B::kCancel}, {B::kYes, B::kNo, B::kCancel}, B::kYes, true, B::kCancel},
      {{B::kAbort, B::kRetry, B::kIgnore},
       {B::kAbort, B::kRetry, B::kIgnore},
       B::kAbort,
       false,
       B::kCancel},
  };
  for (const Case& c : cases) {
    MessageDialogRequest r = MakeMessageDialog("t", MsgDlgType::kWarning, c.given);
    EXPECT_EQ(r.buttons, c.shown);
    EXPECT_EQ(r.defaultButton, c.defaultButton);
    EXPECT_EQ(r.hasCancelButton, c.hasCancel);
    // The cancel button is only compared when the dialog has one.
    if (c.hasCancel) {
      EXPECT_EQ(r.cancelButton, c.cancelButton);
    }
  }
  EXPECT_EQ(MakeMessageDialog("", MsgDlgType::kWarning, {B::kOk}).caption, "Warning");
  EXPECT_EQ(MakeMessageDialog("", MsgDlgType::kError, {B::kOk}).caption, "Error");
  EXPECT_EQ(MakeMessageDialog("", MsgDlgType::kInformation, {B::kOk}).caption, "Information");
}

using MessageDialogTest = HeadlessFixture;

// All answers are queued at once, and each MessageDlg call takes the next one in case order.
// "enter" picks the default button, while "escape" and "close" pick the cancel button, which for a
// lone OK is OK itself.
TEST_F(MessageDialogTest, TheAnswerPicksTheButton) {
  struct Case {
    std::initializer_list<B> buttons;
    const char* answer;
    ModalResult result;
  } cases[] = {
      {{B::kYes, B::kNo}, "Yes", ModalResult::kYes},
      {{B::kYes, B::kNo}, "No", ModalResult::kNo},
      {{B::kYes, B::kNo}, "enter", ModalResult::kYes},
      {{B::kYes, B::kNo}, "escape", ModalResult::kNo},
      {{B::kYes, B::kNo}, "close", ModalResult::kNo},
      {{B::kOk, B::kCancel}, "Cancel", ModalResult::kCancel},
      {{B::kOk, B::kCancel}, "escape", ModalResult::kCancel},
      {{B::kOk}, "close", ModalResult::kOk},
  };
  std::vector<ScriptStep> steps;
  for (const Case& c : cases) steps.push_back(Answer(c.answer));
  Start(steps);
  for (const Case& c : cases)
    EXPECT_EQ(MessageDlg("Go on?", MsgDlgType::kWarning, c.buttons), c.result) << c.answer;
  EXPECT_FALSE(backend_.Failed());
}

TEST_F(MessageDialogTest, TheTranscriptShowsKindCaptionTextButtonsAndAnswer) {
  Start({Answer("enter"), Answer("OK")});
  // The buttons are given as No, Yes but recorded in the order shown, and "enter" is recorded as
  // the default, "Yes". The newline in the second text appears escaped in the JSON.
  MessageDlg("Please push the tray in.", MsgDlgType::kWarning, {B::kNo, B::kYes});
  MessageDlg("Unable to flash\nfirmware.", MsgDlgType::kError, {B::kOk});
  EXPECT_EQ(
      trace_.Events("dialog"),
      (std::vector<std::string>{
          R"({"ev":"dialog","kind":"Warning","caption":"Warning","text":"Please push the tray in.","buttons":["Yes","No"],"answer":"Yes"})",
          R"({"ev":"dialog","kind":"Error","caption":"Error","text":"Unable to flash\nfirmware.","buttons":["OK"],"answer":"OK"})",
      }));
}

// Each case builds its own user, backend and application, since every run ends failed and
// terminated. The messages name the cause: no steps left, a next step that is an action, or an
// answer that is not a button of the dialog.
TEST_F(MessageDialogTest, AnUnexpectedDialogOrAWrongAnswerEndsTheRun) {
  struct Case {
    std::vector<ScriptStep> steps;
    const char* failure;
  } cases[] = {
      {{}, "unexpected Error dialog \"Broken\"; the script has no steps left"},
      {{ScriptStep::Do(UserAction::Click("x"))},
       "unexpected Error dialog \"Broken\"; step 1 is the action click x"},
      {{Answer("Yes")}, "\"Yes\" is not a button of Error dialog \"Broken\""},
  };
  for (const Case& c : cases) {
    ScriptedUser user(c.steps);
    HeadlessBackend headless;
    RecordingBackend backend(headless, &user);
    Application app(backend);
    EXPECT_THROW(MessageDlg("Broken", MsgDlgType::kError, {B::kOk}), FatalUiError);
    EXPECT_EQ(backend.Failure(), c.failure);
    EXPECT_TRUE(app.Terminated());
    // A failure that the program swallowed still stops every later dialog.
    EXPECT_THROW(MessageDlg("Later", MsgDlgType::kWarning, {B::kOk}), FatalUiError);
    EXPECT_EQ(backend.Failure(), c.failure);
  }
}

TEST(MessageDialogWithoutApplication, IsAnError) {
  EXPECT_THROW(MessageDlg("x", MsgDlgType::kError, {B::kOk}), std::logic_error);
}

}  // namespace
}  // namespace tarvo::toolkit
