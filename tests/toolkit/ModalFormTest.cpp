// Modal forms on the headless front-end: how each answer ends them.
#include <gtest/gtest.h>

#include "tests/toolkit/HeadlessFixture.h"

namespace tarvo::toolkit {
namespace {

using testing::Answer;
using testing::HeadlessFixture;
using testing::SampleForm;

using ModalFormTest = HeadlessFixture;

// One main form owns a fresh dialog for each case, and the dialogs take the queued answers in
// order. "enter" presses the default button, ok, and "escape" presses cancel. Every dialog is
// hidden once ShowModal returns, and its calls start with "shown(Sample)".
TEST_F(ModalFormTest, EachAnswerEndsTheFormWithItsResult) {
  struct Case {
    const char* answer;
    ModalResult result;
    std::vector<std::string> calls;
  } cases[] = {
      {"ok", ModalResult::kOk, {"okClick(ok)"}},
      {"enter", ModalResult::kOk, {"okClick(ok)"}},
      {"cancel", ModalResult::kCancel, {"cancelClick(cancel)"}},
      {"escape", ModalResult::kCancel, {"cancelClick(cancel)"}},
      {"yes", ModalResult::kYes, {"yesClick(yes)"}},
      // The Close kind and closing by other means: Cancel, no handler.
      {"close", ModalResult::kCancel, {}},
  };
  std::vector<ScriptStep> steps;
  for (const Case& c : cases) steps.push_back(Answer(c.answer));
  Start(steps);
  // The main form is created through the application so that it can own each dialog.
  SampleForm* main = app().CreateForm<SampleForm>();
  for (const Case& c : cases) {
    SampleForm dialog(main);
    EXPECT_EQ(dialog.ShowModal(), c.result) << c.answer;
    EXPECT_FALSE(dialog.Visible()) << c.answer;
    std::vector<std::string> expected = {"shown(Sample)"};
    expected.insert(expected.end(), c.calls.begin(), c.calls.end());
    EXPECT_EQ(dialog.calls, expected) << c.answer;
  }
  EXPECT_FALSE(backend_.Failed()) << backend_.Failure();
}

TEST_F(ModalFormTest, TheTranscriptShowsTheFormsTextsAndTheAnswer) {
  Start({Answer("cancel")});
  FormResource layout = testing::SampleLayout();
  layout.className = "TAsk";
  layout.caption = "Update Confirm ...";
  layout.controls.resize(6);  // label, list, bar, group, inner, ok
  // No caption is given, so the button shows its kind's own, "Cancel".
  layout.controls.push_back({.kind = ControlKind::kBitBtn,
                             .name = "cancel",
                             .bounds = {80, 150, 60, 25},
                             .buttonKind = ButtonKind::kCancel});
  // The events are replaced so that no binding names a control dropped by the resize.
  layout.events = {{"cancel", EventKind::kClick, "cancelClick"}};
  SampleForm dialog(nullptr, layout);
  dialog.label().SetCaption("Line one\nline two");
  dialog.ShowModal();
  EXPECT_EQ(
      trace_.Events("form"),
      (std::vector<std::string>{
          R"({"ev":"form","form":"TAsk","caption":"Update Confirm ...","texts":{"label":"Line one\nline two","inner":"In","ok":"OK","cancel":"Cancel"},"focus":"list","answer":"cancel"})"}));
  // A dialog's own changes are not recorded control by control.
  EXPECT_TRUE(trace_.Events("control").empty());
}

// Both runs fail, but only after the dialog has been hidden and is no longer modal. "custom" runs
// its handler but leaves the form open, and "ghost" names no control.
TEST_F(ModalFormTest, AnAnswerThatLeavesTheFormOpenEndsTheRun) {
  struct Case {
    const char* answer;
    const char* failure;
  } cases[] = {
      {"custom", "form TSample \"Sample\" is still open after \"custom\""},
      {"ghost", "\"ghost\" does nothing in form TSample \"Sample\""},
  };
  for (const Case& c : cases) {
    ScriptedUser user({Answer(c.answer)});
    HeadlessBackend headless;
    RecordingBackend backend(headless, &user);
    Application app(backend);
    SampleForm dialog(nullptr);
    EXPECT_THROW(dialog.ShowModal(), FatalUiError) << c.answer;
    EXPECT_EQ(backend.Failure(), c.failure);
    EXPECT_FALSE(dialog.Visible());
    EXPECT_FALSE(dialog.Modal());
  }
}

TEST_F(ModalFormTest, ADialogIsCentredOnItsOwner) {
  Start({Answer("close")});
  FormResource layout = testing::SampleLayout();
  layout.size = {100, 50};
  layout.position = FormPosition::kOwnerFormCenter;
  SampleForm* main = app().CreateForm<SampleForm>();
  main->SetPosition(200, 100);
  SampleForm dialog(main, layout);
  dialog.ShowModal();
  // Centred on its owner, whose design size is 300x200: the left is 200 + (300 - 100) / 2 = 300
  // and the top is 100 + (200 - 50) / 2 = 175.
  EXPECT_EQ(dialog.Left(), 200 + (300 - 100) / 2);
  EXPECT_EQ(dialog.Top(), 100 + (200 - 50) / 2);
}

TEST(ModalFormWithoutApplication, IsAnError) {
  testing::SampleForm dialog(nullptr);
  // ShowModal needs an application and throws logic_error without one.
  EXPECT_THROW(dialog.ShowModal(), std::logic_error);
}

}  // namespace
}  // namespace tarvo::toolkit
