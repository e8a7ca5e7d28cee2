// Where the focus starts and what Enter and Escape do in every window and
// dialog of the program (tests/ui/FormKeyRows.h), with the scripted user on
// the headless front-end: the keys act on the model as every front-end's do.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Context.h"
#include "platform/System.h"
#include "tests/support/RecordingPower.h"
#include "tests/ui/FormKeyRows.h"
#include "toolkit/Application.h"
#include "toolkit/Control.h"
#include "toolkit/RecordingBackend.h"
#include "toolkit/ScriptedUser.h"
#include "toolkit/headless/HeadlessBackend.h"

namespace tarvo {
namespace {

using test::FormKeyRow;
using test::KeyOutcome;
using toolkit::Application;
using toolkit::FatalUiError;
using toolkit::ScriptedUser;
using toolkit::ScriptStep;

using test::RecordingPower;

std::string FocusName(const toolkit::Form& form) {
  const toolkit::Control* c = form.ActiveControl();
  return c ? c->Name() : "(none)";
}

class FormKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    context_.SetPowerBackend(&power_);
    context_.SetTraceSink([this](const std::string& l) { lines_.push_back(l); });
  }
  // A fresh front-end for each run: a failed run stays failed.
  void Start(const std::vector<ScriptStep>& steps) {
    app_.reset();  // one application at a time
    backend_.reset();
    headless_ = std::make_unique<toolkit::HeadlessBackend>();
    user_ = std::make_unique<ScriptedUser>(steps);
    backend_ = std::make_unique<toolkit::RecordingBackend>(*headless_, user_.get());
    app_ = std::make_unique<Application>(*backend_);
  }
  // The "form" events of the transcript so far.
  std::vector<std::string> FormEvents() const {
    std::vector<std::string> out;
    for (const std::string& l : lines_)
      if (l.find("\"ev\":\"form\"") != std::string::npos) out.push_back(l);
    return out;
  }

  RecordingPower power_;
  std::vector<std::string> lines_;
  platform::Context context_;
  platform::ScopedContext inForce_{context_};
  std::unique_ptr<toolkit::HeadlessBackend> headless_;
  std::unique_ptr<ScriptedUser> user_;
  std::unique_ptr<toolkit::RecordingBackend> backend_;
  std::unique_ptr<Application> app_;
};

TEST_F(FormKeys, EachWindowOpensWithItsFocusAndTakesEnterAndEscapeByTheRule) {
  for (const FormKeyRow& row : test::FormKeyRows()) {
    for (const char* key : {"enter", "escape"}) {
      SCOPED_TRACE(std::string(row.form) + " " + key);
      const KeyOutcome& want = std::string(key) == "enter" ? row.enter : row.escape;
      const std::size_t restartsBefore = power_.exits.size();
      lines_.clear();
      std::uint8_t proceed = test::kProceedBefore;
      if (std::string(row.form) == "TTarvoMain") {
        // The main window takes the keys on the model, as the front-ends give them.
        Start({});
        std::unique_ptr<toolkit::Form> main = test::MakeRowForm(row.form, app_.get(), &proceed);
        main->Show();
        EXPECT_EQ(FocusName(*main), row.focus);
        EXPECT_EQ(std::string(key) == "enter" ? main->PressEnter() : main->PressEscape(),
                  *want.button != '\0');
        continue;
      }
      Start({ScriptStep::Answer(key)});
      std::unique_ptr<toolkit::Form> form = test::MakeRowForm(row.form, nullptr, &proceed);
      if (*want.button == '\0') {
        // The key presses nothing and the form stays open: the scripted user
        // who relied on it is told so.
        EXPECT_THROW(form->ShowModal(), FatalUiError);
        EXPECT_NE(backend_->Failure().find("does nothing"), std::string::npos)
            << backend_->Failure();
      } else {
        EXPECT_EQ(form->ShowModal(), want.result);
        EXPECT_FALSE(backend_->Failed()) << backend_->Failure();
      }
      EXPECT_EQ(power_.exits.size() - restartsBefore, static_cast<std::size_t>(want.restarts));
      if (want.proceed >= 0) {
        EXPECT_EQ(proceed, want.proceed);
      }
      // The transcript names the control that had the focus when the form opened.
      const std::vector<std::string> forms = FormEvents();
      ASSERT_EQ(forms.size(), 1u);
      EXPECT_NE(forms[0].find(std::string("\"focus\":\"") + row.focus + "\""), std::string::npos)
          << forms[0];
    }
  }
}

TEST_F(FormKeys, TheFocusMovesByTabOrderAndEnterFollowsIt) {
  Start({});
  std::uint8_t proceed = test::kProceedBefore;
  // Tab from Later to Now: Enter then restarts.
  std::unique_ptr<toolkit::Form> reboot = test::MakeRowForm("TReboot", nullptr, &proceed);
  reboot->Show();
  reboot->SelectNext(true);
  EXPECT_EQ(FocusName(*reboot), "cmdRebootNow");
  EXPECT_TRUE(reboot->PressEnter());
  EXPECT_EQ(power_.exits.size(), 1u);
  // Tab from Update to Cancel: Enter then cancels; Escape cancels wherever the focus is.
  std::unique_ptr<toolkit::Form> cfm = test::MakeRowForm("TUpdateCfm", nullptr, &proceed);
  cfm->Show();
  cfm->SelectNext(true);
  EXPECT_EQ(FocusName(*cfm), "cmdCancel");
  EXPECT_TRUE(cfm->PressEnter());
  EXPECT_EQ(proceed, 0);
  // The main window: Tab reaches Update, which Enter then presses.
  std::unique_ptr<toolkit::Form> main = test::MakeRowForm("TTarvoMain", app_.get(), &proceed);
  main->Show();
  main->SelectNext(true);
  EXPECT_EQ(FocusName(*main), "cmdUpdate");
  EXPECT_EQ(main->EnterButton(), &main->Get<toolkit::BitBtn>("cmdUpdate"));
  main->SelectNext(false);
  EXPECT_EQ(main->EnterButton(), nullptr);
}

TEST_F(FormKeys, EachMessageDialogOpensOnItsDefaultButton) {
  for (const test::DialogKeyRow& row : test::DialogKeyRows()) {
    for (const char* key : {"enter", "escape"}) {
      SCOPED_TRACE(std::string(row.shows) + " " + key);
      Start({ScriptStep::Answer(key)});
      // The focus starts on the default button.
      const toolkit::MessageDialogRequest r = test::RowRequest(row);
      EXPECT_EQ(r.defaultButton, row.focus);
      EXPECT_EQ(r.cancelButton, row.escape);
      EXPECT_EQ(test::ShowRowDialog(row), std::string(key) == "enter" ? row.enter : row.escape);
      EXPECT_FALSE(backend_->Failed()) << backend_->Failure();
    }
  }
}

}  // namespace
}  // namespace tarvo
