// The recorder and the scripted user wrapped around a front-end that is
// neither headless nor real: a fake that only takes input and reports what
// happens. What the user plays arrives as the front-end's input, a person's
// input the front-end reports is recorded, and a front-end that takes no
// such input ends a scripted run plainly.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/simulated/VirtualScheduler.h"
#include "tests/toolkit/SampleForm.h"
#include "toolkit/Application.h"
#include "toolkit/MessageDialog.h"
#include "toolkit/RecordingBackend.h"
#include "toolkit/ScriptedUser.h"
#include "toolkit/TextMetric.h"

namespace tarvo::toolkit {
namespace {

using testing::SampleForm;
using testing::TraceCapture;
using B = MsgDlgButton;

// Writes an action as its name, then its control if it has one, then its index if that is 0 or
// more. Click("No") becomes "click No", and an Enter becomes just "enter".
std::string Written(const UserAction& a) {
  std::string text(ActionName(a.kind));
  if (!a.control.empty()) text += " " + a.control;
  if (a.index >= 0) text += " " + std::to_string(a.index);
  return text;
}

// Draws nothing; shows each dialog by telling the listener, takes input in a
// person's place and writes down what it was given.
class FakeFrontEnd final : public Backend {
 public:
  std::vector<std::string> given;  // input through TakeInput, in order
  // When false, TakeInput still writes down what it is given but refuses it.
  bool takesInput = true;
  // A person at a modal form once it is shown.
  std::function<void(Form&)> personAtModalForm;

  // A person's action on a form, as a real front-end reports and carries it out.
  void PersonActs(Form& form, const UserAction& action) {
    // The listener is told first and the click is carried out afterwards. Only clicks are carried
    // out.
    Listener().UserActed(form, action);
    if (action.kind == UserAction::Kind::kClick)
      form.Get<BitBtn>(action.control.c_str()).ClickByUser();
  }
  void EndRequest(int signal, bool held) { Listener().EndRequested(signal, held); }

  Size MeasureText(std::string_view text, const Font& font) const override {
    return FixedMetricMeasure(text, font);
  }
  Size ScreenSize() const override { return {1024, 768}; }
  void FormCreated(Form&) override {}
  void FormDestroyed(Form&) override {}
  void FormShown(Form&) override {}
  void FormHidden(Form&) override {}
  void InvalidateForm(Form&) override {}
  void Invalidate(Component&) override {}
  void Paint() override {}

  // The request is kept in dialog_ while the listener's DialogShown runs, because that is when a
  // scripted answer arrives through TakeInput. If no input pressed a button, the default button is
  // returned.
  MsgDlgButton RunMessageDialog(const MessageDialogRequest& request) override {
    dialog_ = &request;
    pressed_.reset();
    Listener().DialogShown();
    dialog_ = nullptr;
    return pressed_.value_or(request.defaultButton);
  }
  int RunMessageBox(std::string_view, std::string_view, std::uint32_t) override {
    Listener().DialogShown();
    return 1;
  }
  // modal_ makes TakeInput act on this form while it is open. A form left without a result is
  // given Cancel, as if it had been closed.
  void RunModalForm(Form& form) override {
    modal_ = &form;
    Listener().DialogShown();
    if (personAtModalForm) personAtModalForm(form);
    modal_ = nullptr;
    if (form.GetModalResult() == ModalResult::kNone) form.SetModalResult(ModalResult::kCancel);
  }

  bool OfferInput(Application&, bool) override { return false; }
  void WaitForEvents(Application& app, std::int64_t deadlineNs) override {
    app.Queue().Wait(deadlineNs);
  }
  void Wake() override {}

  // Every input is written down before anything else, even when it is refused. For a dialog, Enter
  // selects the default button and any other input the cancel button, and a button whose name
  // matches the control replaces either choice. On a form, a click reaches only a BitBtn, and
  // Enter reports whether the form pressed a button.
  bool TakeInput(Application& app, const UserAction& input) override {
    given.push_back(Written(input));
    if (!takesInput) return false;
    if (dialog_) {
      if (input.kind == UserAction::Kind::kEnter) pressed_ = dialog_->defaultButton;
      if (input.kind != UserAction::Kind::kEnter) pressed_ = dialog_->cancelButton;
      for (MsgDlgButton b : dialog_->buttons)
        if (ButtonName(b) == input.control) pressed_ = b;
      return true;
    }
    Form* form = modal_ ? modal_ : app.MainForm();
    if (input.kind == UserAction::Kind::kClick) {
      auto* button = dynamic_cast<BitBtn*>(form->FindComponent(input.control));
      if (!button) return false;
      // Only actions on the main form are reported as user events. A modal form's outcome appears
      // as the answer in its own form record.
      if (!modal_) Listener().UserActed(*form, input);
      app.Dispatch([button] { button->ClickByUser(); });
      return true;
    }
    if (input.kind == UserAction::Kind::kEnter) {
      if (!modal_) Listener().UserActed(*form, input);
      bool taken = false;
      app.Dispatch([&] { taken = form->PressEnter(); });
      return taken;
    }
    return false;
  }

 private:
  // Set only while RunMessageDialog is running.
  const MessageDialogRequest* dialog_ = nullptr;
  std::optional<MsgDlgButton> pressed_;
  Form* modal_ = nullptr;
};

// Works like the headless fixture but over the fake front-end. StartForAPerson creates the
// application with no scripted user, so input can come only from the fake as a person's.
class RecordingBackendTest : public ::testing::Test {
 protected:
  void Start(std::vector<ScriptStep> steps) {
    user_ = std::make_unique<ScriptedUser>(std::move(steps));
    recorded_.SetActor(user_.get());
    app_ = std::make_unique<Application>(recorded_);
  }
  void StartForAPerson() { app_ = std::make_unique<Application>(recorded_); }
  void TearDown() override { app_.reset(); }

  platform::VirtualScheduler clock_;
  TraceCapture trace_;
  FakeFrontEnd frontEnd_;
  RecordingBackend recorded_{frontEnd_};
  std::unique_ptr<ScriptedUser> user_;
  std::unique_ptr<Application> app_;
};

struct DialogCase {
  const char* answer;
  const char* given;    // what reaches the front-end
  const char* pressed;  // recorded as the dialog's answer
};

class ScriptedDialogAnswer : public RecordingBackendTest,
                             public ::testing::WithParamInterface<DialogCase> {};

// The scripted answer reaches the fake as written input, and the transcript records the button the
// fake pressed.
TEST_P(ScriptedDialogAnswer, ReachesTheFrontEndAsInput) {
  const DialogCase& c = GetParam();
  Start({ScriptStep::Answer(c.answer)});
  MessageDlg("Go on ?", MsgDlgType::kWarning, {B::kYes, B::kNo});
  EXPECT_EQ(frontEnd_.given, std::vector<std::string>{c.given});
  EXPECT_EQ(trace_.Events("dialog"),
            std::vector<std::string>{std::string(R"({"ev":"dialog","kind":"Warning",)") +
                                     R"("caption":"Warning","text":"Go on ?",)" +
                                     R"("buttons":["Yes","No"],"answer":")" + c.pressed + "\"}"});
}

// "No" arrives as a click and matches the No button. "enter" presses the default, Yes, while
// "escape" and "close" fall to the cancel button, No. Each instance is named after its answer.
INSTANTIATE_TEST_SUITE_P(Answers, ScriptedDialogAnswer,
                         ::testing::Values(DialogCase{"No", "click No", "No"},
                                           DialogCase{"enter", "enter", "Yes"},
                                           DialogCase{"escape", "escape", "No"},
                                           DialogCase{"close", "close", "No"}),
                         [](const ::testing::TestParamInfo<DialogCase>& info) {
                           return std::string(info.param.answer);
                         });

TEST_F(RecordingBackendTest, HeldEnterAnswersUntilPendingInputIsDropped) {
  // The held Enter answers the first two dialogs. Discarding pending input releases it, so the
  // third dialog takes the next step, "No".
  Start({ScriptStep::Answer("hold enter"), ScriptStep::Answer("No")});
  MessageDlg("First ?", MsgDlgType::kWarning, {B::kYes, B::kNo});
  MessageDlg("Second ?", MsgDlgType::kWarning, {B::kYes, B::kNo});
  app_->DiscardPendingInput();
  MessageDlg("Third ?", MsgDlgType::kWarning, {B::kYes, B::kNo});
  EXPECT_EQ(frontEnd_.given, (std::vector<std::string>{"enter", "enter", "click No"}));
  EXPECT_EQ(user_->Remaining(), 0u);
}

// A program that asks again for as long as it is answered would grow the
// transcript of a held Enter without end: the run is refused instead.
TEST_F(RecordingBackendTest, AHeldEnterThatCannotEndTheRunIsRefused) {
  Start({ScriptStep::Answer("hold enter")});
  int answered = 0;
  const auto askAgainAndAgain = [&] {
    for (; answered < 1000; ++answered)
      MessageDlg("Please remove the disc.", MsgDlgType::kWarning, {B::kOk});
  };
  EXPECT_THROW(askAgainAndAgain(), FatalUiError);
  // answered counts only dialogs that returned, so at a limit of 32 the 33rd dialog is the one
  // that throws.
  EXPECT_EQ(answered, RecordingBackend::kHeldEnterLimit);
  EXPECT_EQ(recorded_.Failure(),
            "the run cannot end: \"hold enter\" has answered 32 dialogs in a row, and the "
            "program asks again: Warning dialog \"Please remove the disc.\"");
  EXPECT_TRUE(app_->Terminated());
  // The refusal is recorded as a single error event.
  EXPECT_EQ(trace_.Events("error").size(), 1u);
}

TEST_F(RecordingBackendTest, ScriptedActionsGoThroughTheFrontEnd) {
  // Both clicks reach the fake through TakeInput, and each is recorded as a user event on the main
  // form.
  Start({ScriptStep::Do(UserAction::Click("custom")), ScriptStep::Do(UserAction::Click("close"))});
  SampleForm* form = app_->CreateForm<SampleForm>();
  app_->Run();
  EXPECT_EQ(frontEnd_.given, (std::vector<std::string>{"click custom", "click close"}));
  EXPECT_EQ(form->calls[1], "customClick(custom)");
  EXPECT_EQ(trace_.Events("user"),
            (std::vector<std::string>{
                R"({"ev":"user","action":"click","form":"TSample","name":"custom"})",
                R"({"ev":"user","action":"click","form":"TSample","name":"close"})"}));
}

// A click on a disabled button is refused before it reaches the front-end, so the fake receives
// nothing. The attempt is still recorded as a user event, along with one error.
TEST_F(RecordingBackendTest, ARefusedActionIsRecordedAndEndsTheRunWithoutInput) {
  Start({ScriptStep::Do(UserAction::Click("custom"))});
  SampleForm* form = app_->CreateForm<SampleForm>();
  form->button("custom").SetEnabled(false);
  EXPECT_THROW(app_->Run(), FatalUiError);
  EXPECT_EQ(recorded_.Failure(), "click: custom is disabled");
  EXPECT_TRUE(frontEnd_.given.empty());
  EXPECT_EQ(trace_.Events("user").size(), 1u);
  EXPECT_EQ(trace_.Events("error").size(), 1u);
}

TEST_F(RecordingBackendTest, AFrontEndThatTakesNoInputEndsAScriptedRun) {
  frontEnd_.takesInput = false;
  Start({ScriptStep::Answer("Yes")});
  EXPECT_THROW(MessageDlg("Go on ?", MsgDlgType::kWarning, {B::kYes, B::kNo}), FatalUiError);
  // The message names the answer, the dialog and the fact that this front-end cannot take it.
  EXPECT_EQ(recorded_.Failure(),
            "\"Yes\" cannot be given to Warning dialog \"Go on ?\" on this front-end");
  EXPECT_TRUE(app_->Terminated());
}

// With no scripted user the fake is never given input. A person's click on the main form is
// recorded as a user event, while the clicks on the modal form only show up as that form's answer.
TEST_F(RecordingBackendTest, APersonsInputIsRecordedAndNobodyIsAsked) {
  StartForAPerson();
  SampleForm* main = app_->CreateForm<SampleForm>();
  main->Show();
  frontEnd_.PersonActs(*main, UserAction::Click("custom"));
  frontEnd_.personAtModalForm = [&](Form& f) {
    frontEnd_.PersonActs(f, UserAction::Click("custom"));
    // The custom click leaves the dialog open, and the yes click then ends it with kYes.
    frontEnd_.PersonActs(f, UserAction::Click("yes"));
  };
  {
    // A modal form is answered by what the person did last to it.
    SampleForm dialog(main);
    EXPECT_EQ(dialog.ShowModal(), ModalResult::kYes);
  }
  // Signal 2 is recorded twice, first as held and then as ending the run.
  frontEnd_.EndRequest(2, true);
  frontEnd_.EndRequest(2, false);
  EXPECT_TRUE(frontEnd_.given.empty());
  EXPECT_EQ(trace_.Events("user"),
            std::vector<std::string>{
                R"({"ev":"user","action":"click","form":"TSample","name":"custom"})"});
  const std::vector<std::string> forms = trace_.Events("form");
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_NE(forms[0].find(R"("answer":"yes")"), std::string::npos) << forms[0];
  EXPECT_EQ(trace_.Events("signal"),
            (std::vector<std::string>{R"({"ev":"signal","signal":2,"action":"held"})",
                                      R"({"ev":"signal","signal":2,"action":"end"})"}));
}

}  // namespace
}  // namespace tarvo::toolkit
