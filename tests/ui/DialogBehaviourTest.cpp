// What the dialogs' buttons, keys and closing do, with a scripted user.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Context.h"
#include "platform/System.h"
#include "platform/Trace.h"
#include "tests/support/RecordingPower.h"
#include "toolkit/Application.h"
#include "toolkit/RecordingBackend.h"
#include "toolkit/ScriptedUser.h"
#include "toolkit/headless/HeadlessBackend.h"
#include "ui/TReboot.h"
#include "ui/TRebootZEMO.h"
#include "ui/TUpdateCfm.h"

namespace tarvo {
namespace {

using toolkit::Application;
using toolkit::FatalUiError;
using toolkit::HeadlessBackend;
using toolkit::ModalResult;
using toolkit::ScriptedUser;
using toolkit::ScriptStep;

using test::RecordingPower;

// Each test gets its own platform context, made current for the fixture's lifetime. A recording
// power backend takes the place of real restarts, and a headless backend is wrapped by a recording
// one that reports failures.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override { context_.SetPowerBackend(&power_); }
  // The application is destroyed first, before the backends and the context it was built on.
  void TearDown() override { app_.reset(); }
  void Start(const char* answer) {
    app_.reset();  // one application at a time
    // The script holds one answer: a control name such as cmdOK, or enter, escape or close.
    user_ = std::make_unique<ScriptedUser>(std::vector<ScriptStep>{ScriptStep::Answer(answer)});
    // The actor is set before the Application is built on this backend.
    backend_.SetActor(user_.get());
    app_ = std::make_unique<Application>(backend_);
  }

  RecordingPower power_;
  platform::Context context_;  // the test's restart and trace, gone with it
  platform::ScopedContext inForce_{context_};
  HeadlessBackend headless_;
  // Built on headless_, which must therefore be declared above it.
  toolkit::RecordingBackend backend_{headless_};
  std::unique_ptr<ScriptedUser> user_;
  std::unique_ptr<Application> app_;
};

TEST_F(DialogTest, ConfirmationWritesTheAnswerOnlyThroughItsButtons) {
  struct Case {
    const char* answer;
    bool target;
    std::uint8_t byte;  // before: 7
  } cases[] = {
      {"cmdOK", true, 1}, {"enter", true, 1},  {"cmdCancel", true, 0},  {"escape", true, 0},
      {"close", true, 7}, {"cmdOK", false, 7}, {"cmdCancel", false, 7},
  };
  // proceed starts at 7 so that writing 1, writing 0 and writing nothing can be told apart.
  // Closing the window leaves it at 7, and so does any answer given without a target.
  for (const Case& c : cases) {
    Start(c.answer);
    std::uint8_t proceed = 7;
    {
      // The dialog lives in its own block, so the byte is checked after the dialog is destroyed as
      // well.
      TUpdateCfm dialog(nullptr);
      if (c.target) dialog.SetAnswerTarget(&proceed);
      dialog.Localize(0);
      dialog.ShowModal();
      EXPECT_FALSE(dialog.Visible()) << c.answer;
    }
    EXPECT_EQ(proceed, c.byte) << c.answer << (c.target ? "" : " without target");
    EXPECT_FALSE(backend_.Failed()) << backend_.Failure();
  }
}

TEST_F(DialogTest, RestartDialogsRestartExactlyOnceAndOnlyFromTheirRestartButton) {
  struct Case {
    const char* dialog;
    const char* answer;
    ModalResult result;
    std::size_t restarts;
  } cases[] = {
      {"TReboot", "cmdRebootLater", ModalResult::kCancel, 0},
      {"TReboot", "cmdRebootNow", ModalResult::kYes, 1},
      // Later has the focus when the dialog opens: Enter presses it, not the
      // default button Now.
      {"TReboot", "enter", ModalResult::kCancel, 0},
      {"TReboot", "close", ModalResult::kCancel, 0},
      {"TRebootZEMO", "cmdRebootZEMONow", ModalResult::kYes, 1},
      {"TRebootZEMO", "enter", ModalResult::kYes, 1},
      {"TRebootZEMO", "close", ModalResult::kCancel, 0},
  };
  for (const Case& c : cases) {
    // A fresh recorder per case makes the restart count belong to that case alone.
    RecordingPower power;
    context_.SetPowerBackend(&power);
    Start(c.answer);
    // Both dialogs are held as a Form so one ShowModal call and one set of checks serve both.
    std::unique_ptr<toolkit::Form> dialog;
    if (std::string(c.dialog) == "TReboot") {
      auto d = std::make_unique<TReboot>(nullptr);
      d->Localize(0);
      dialog = std::move(d);
    } else {
      auto d = std::make_unique<TRebootZEMO>(nullptr);
      d->Localize(0);
      dialog = std::move(d);
    }
    EXPECT_EQ(dialog->ShowModal(), c.result) << c.dialog << " " << c.answer;
    ASSERT_EQ(power.exits.size(), c.restarts) << c.dialog << " " << c.answer;
    if (c.restarts) {
      EXPECT_EQ(power.exits[0], 6u);  // reboot, forced
    }
    EXPECT_FALSE(backend_.Failed()) << backend_.Failure();
  }
}

TEST_F(DialogTest, EscapeDoesNothingOnTheRestartWarning) {
  // Neither button is of the Cancel kind, so Escape leaves the dialog open:
  // a scripted Escape there is a mistake of the script.
  Start("escape");
  TReboot dialog(nullptr);
  // power_ from SetUp shows that the failed script caused no restart.
  EXPECT_THROW(dialog.ShowModal(), FatalUiError);
  EXPECT_TRUE(power_.exits.empty());
}

TEST_F(DialogTest, HandlersCalledDirectly) {
  // The handlers are called directly here rather than through a scripted answer, so the restart
  // count grows with each Now click.
  Start("close");
  TReboot reboot(nullptr);
  reboot.cmdRebootNowClick(nullptr);
  EXPECT_EQ(power_.exits.size(), 1u);
  // Shown first so that the Visible check after Later has something to test; Later hides the form
  // without a restart.
  reboot.Show();
  reboot.cmdRebootLaterClick(nullptr);
  EXPECT_FALSE(reboot.Visible());
  EXPECT_EQ(power_.exits.size(), 1u);
  TRebootZEMO zemo(nullptr);
  zemo.cmdRebootZEMONowClick(nullptr);
  EXPECT_EQ(power_.exits.size(), 2u);
}

TEST_F(DialogTest, TheTranscriptShowsTheDialogAsTheUserSawIt) {
  std::vector<std::string> lines;
  // Every trace line goes into lines; here the one shown dialog writes exactly one line.
  context_.SetTraceSink([&](const std::string& l) { lines.push_back(l); });
  Start("cmdRebootLater");
  TReboot dialog(nullptr);
  dialog.Localize(0);
  dialog.ShowModal();
  ASSERT_EQ(lines.size(), 1u);
  // The line records the caption, each control's text, the control focused on opening and the
  // answer given. The focus on cmdRebootLater is why Enter counts as Later in the restart test.
  EXPECT_NE(
      lines[0].find(
          R"("ev":"form","form":"TReboot","caption":"Reboot Warning","texts":{"Label1":"Your computer needs to be rebooted.","cmdRebootLater":"Later","cmdRebootNow":"Now"},"focus":"cmdRebootLater","answer":"cmdRebootLater"})"),
      std::string::npos)
      << lines[0];
}

}  // namespace
}  // namespace tarvo
