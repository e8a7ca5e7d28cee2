// The desktop front-end with a person at the screen, under a virtual X
// server: input given through FLTK's own event loop (timeouts standing in for
// the person) reaches the model through the message loop, modal forms and
// message dialogs end with what was pressed, a worker's end wakes a waiting
// loop, and the title bar follows the window menu. The front-end is recorded
// (RecordingBackend) as tarvo-sim run --interactive --transcript records it.
#include <FL/Fl.H>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Context.h"
#include "platform/System.h"
#include "tests/desktop/LayoutCheck.h"
#include "tests/desktop/TitleBarHints.h"
#include "tests/toolkit/SampleForm.h"
#include "tests/ui/FormKeyRows.h"
#include "toolkit/Application.h"
#include "toolkit/MessageDialog.h"
#include "toolkit/RecordingBackend.h"
#include "toolkit/WorkerThread.h"
#include "toolkit/desktop/ButtonWidget.h"
#include "toolkit/desktop/DropDownWidget.h"
#include "toolkit/desktop/FltkBackend.h"
#include "toolkit/desktop/FormWindow.h"
#include "toolkit/desktop/MessageWindow.h"
#include "toolkit/desktop/TextWidget.h"
#include "toolkit/frontend/FrontEnd.h"

namespace tarvo::toolkit::desktop {
namespace {

using testing::SampleForm;
using testing::SampleLayout;
using testing::TraceCapture;

// Runs fn from FLTK's event loop after a while, as a person's input arrives.
// What has not run when a test ends is dropped (CancelTimeouts).
std::vector<std::function<void()>*>& PendingTimeouts() {
  static std::vector<std::function<void()>*> pending;
  return pending;
}

void RunTimeout(void* p) {
  auto& pending = PendingTimeouts();
  pending.erase(std::remove(pending.begin(), pending.end(), p), pending.end());
  std::unique_ptr<std::function<void()>> fn(static_cast<std::function<void()>*>(p));
  (*fn)();
  // A person's input comes with an event that ends the loop's wait; input
  // given from a timeout does not. FLTK runs a due timeout inside Fl::wait
  // and then goes on waiting: a dialog answered here would never be seen.
  Fl::awake();
}

void After(double seconds, std::function<void()> fn) {
  auto* call = new std::function<void()>(std::move(fn));
  PendingTimeouts().push_back(call);
  Fl::add_timeout(seconds, RunTimeout, call);
}

// Arms fn through the application's queue: the loop takes it at the start of
// a round, so what fn arms falls due only after the loop has painted and
// dispatched once more. A timeout added from inside a late one would be due at
// once, in the same wait, before the loop had seen what came before.
void NextRound(std::function<void()> fn) {
  Application::Current()->Queue().Post(std::move(fn));
}

// Runs the steps from the event loop one after the other, each a while after
// the loop has gone round once more since the step before: on a loaded
// machine timeouts set for fixed times could fall due in one wait and run
// back to back, before the loop has handled what the first one caused.
void InTurn(std::vector<std::function<void()>> steps, double gap = 0.05) {
  if (steps.empty()) return;
  std::function<void()> first = std::move(steps.front());
  steps.erase(steps.begin());
  After(gap, [first = std::move(first), rest = std::move(steps), gap]() mutable {
    first();
    NextRound([rest = std::move(rest), gap]() mutable { InTurn(std::move(rest), gap); });
  });
}

// Calls fn with the message window once the dialog is on the screen.
void WhenMessageShown(FltkBackend& backend, std::function<void(MessageWindow&)> fn) {
  After(0.02, [&backend, fn = std::move(fn)]() mutable {
    if (MessageWindow* shown = backend.ShownMessageWindow())
      fn(*shown);
    else
      NextRound(
          [&backend, fn = std::move(fn)]() mutable { WhenMessageShown(backend, std::move(fn)); });
  });
}

void CancelTimeouts() {
  for (std::function<void()>* call : PendingTimeouts()) {
    Fl::remove_timeout(RunTimeout, call);
    delete call;
  }
  PendingTimeouts().clear();
}

// A key as FLTK delivers it when no widget took it.
void Key(Fl_Window& window, int key, int state = 0) {
  Fl::e_keysym = key;
  Fl::e_state = state;
  window.handle(FL_SHORTCUT);
  Fl::e_state = 0;
}

class DesktopLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    backend_ = std::make_unique<FltkBackend>();
    recorded_ = std::make_unique<RecordingBackend>(*backend_);
    app_ = std::make_unique<Application>(*recorded_);
  }
  void TearDown() override {
    // The application takes what is left in its queue as it goes, which may
    // arm further timeouts: they are dropped after it.
    app_.reset();
    CancelTimeouts();
    recorded_.reset();
    backend_.reset();
  }
  FormWindow& WindowOf(const Form& f) {
    FormWindow* w = backend_->WindowOf(f);
    EXPECT_NE(w, nullptr);
    return *w;
  }
  double Seconds(std::int64_t since) const {
    return static_cast<double>(platform::NowNs() - since) / 1e9;
  }

  TraceCapture trace_;
  std::unique_ptr<FltkBackend> backend_;
  std::unique_ptr<RecordingBackend> recorded_;
  std::unique_ptr<Application> app_;
};

class SleepingWorker : public WorkerThread {
 protected:
  void Execute() override { platform::SleepMs(100); }
};

TEST_F(DesktopLoop, AWorkersEndWakesTheWaitingLoop) {
  app_->CreateForm<SampleForm>();
  auto* worker = new SleepingWorker;
  worker->SetFreeOnTerminate(true);
  worker->SetOnTerminate([this](Object*) { app_->Terminate(); });
  // Without the wake-up the loop would sleep until this.
  After(10.0, [this] { app_->Terminate(); });
  std::int64_t start = platform::NowNs();
  worker->Start();
  app_->Run();
  EXPECT_LT(Seconds(start), 5.0);
}

TEST_F(DesktopLoop, TimerTicksWhileTheLoopWaits) {
  auto* form = app_->CreateForm<SampleForm>();
  form->timer().SetEnabled(true);  // every 100 ms
  std::function<void()> poll = [&] {
    int ticks = 0;
    for (const std::string& call : form->calls) ticks += call == "tick(timer)" ? 1 : 0;
    if (ticks >= 3)
      app_->Terminate();
    else
      After(0.02, poll);
  };
  After(0.02, poll);
  After(10.0, [this] { app_->Terminate(); });
  std::int64_t start = platform::NowNs();
  app_->Run();
  EXPECT_GE(Seconds(start), 0.29);
  EXPECT_LT(Seconds(start), 5.0);
}

TEST_F(DesktopLoop, InputReachesTheModelThroughTheMessageLoop) {
  auto* form = app_->CreateForm<SampleForm>();
  form->list().AddItem("first");
  form->list().AddItem("second");
  InTurn({[&] { WindowOf(*form).ButtonOf("custom")->do_callback(); },
          [&] { WindowOf(*form).ListOf("list")->Pick(1); }, [&] { app_->Terminate(); }});
  app_->Run();
  EXPECT_EQ(form->calls,
            (std::vector<std::string>{"shown(Sample)", "customClick(custom)", "listChange(list)"}));
  EXPECT_EQ(form->list().ItemIndex(), 1);
  EXPECT_EQ(trace_.Events("user"),
            (std::vector<std::string>{
                R"({"ev":"user","action":"click","form":"TSample","name":"custom"})",
                R"({"ev":"user","action":"select","form":"TSample","name":"list","index":1})"}));
}

TEST_F(DesktopLoop, WindowFollowsTheFormDesign) {
  auto* form = app_->CreateForm<SampleForm>();
  form->Show();
  app_->ProcessMessages();
  FormResource design = SampleLayout();
  EXPECT_EQ(test::LayoutDifferences(*backend_, *form, design), std::vector<std::string>{});
  // Controls in a group box sit at the group's place plus their own.
  Fl_Widget* inner = WindowOf(*form).WidgetOf("inner");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->x(), 15);
  EXPECT_EQ(inner->y(), 95);
  // Model changes reach the widgets when the application paints.
  form->button("custom").SetEnabled(false);
  form->label().SetVisible(false);
  app_->ProcessMessages();
  EXPECT_FALSE(WindowOf(*form).ButtonOf("custom")->active());
  EXPECT_FALSE(WindowOf(*form).WidgetOf("label")->visible());
}

struct ModalCase {
  const char* name;
  std::function<void(FormWindow&)> user;
  ModalResult result;
  std::vector<std::string> calls;
  const char* answer;
};

class DesktopModal : public DesktopLoop, public ::testing::WithParamInterface<ModalCase> {};

TEST_P(DesktopModal, EndsWithWhatThePersonDid) {
  const ModalCase& c = GetParam();
  auto* main = app_->CreateForm<SampleForm>();
  FormResource layout = SampleLayout();
  for (ControlResource& r : layout.controls)
    if (r.name == "custom") r.caption = "&Go";
  SampleForm dialog(main, layout);
  After(0.05, [&] { c.user(WindowOf(dialog)); });
  EXPECT_EQ(dialog.ShowModal(), c.result);
  EXPECT_EQ(dialog.calls, c.calls);
  std::vector<std::string> forms = trace_.Events("form");
  ASSERT_EQ(forms.size(), 1U);
  EXPECT_NE(forms[0].find(std::string("\"answer\":\"") + c.answer + "\""), std::string::npos)
      << forms[0];
  EXPECT_FALSE(WindowOf(dialog).shown());
}

INSTANTIATE_TEST_SUITE_P(
    Input, DesktopModal,
    ::testing::Values(ModalCase{"YesButton",
                                [](FormWindow& w) { w.ButtonOf("yes")->do_callback(); },
                                ModalResult::kYes,
                                {"shown(Sample)", "yesClick(yes)"},
                                "yes"},
                      ModalCase{"Enter",
                                [](FormWindow& w) { Key(w, FL_Enter); },
                                ModalResult::kOk,
                                {"shown(Sample)", "okClick(ok)"},
                                "enter"},
                      ModalCase{"Escape",
                                [](FormWindow& w) { Key(w, FL_Escape); },
                                ModalResult::kCancel,
                                {"shown(Sample)", "cancelClick(cancel)"},
                                "escape"},
                      // A Close-kind button closes without its handler.
                      ModalCase{"CloseButton",
                                [](FormWindow& w) { w.ButtonOf("close")->do_callback(); },
                                ModalResult::kCancel,
                                {"shown(Sample)"},
                                "close"},
                      ModalCase{"TitleBarClose",
                                [](FormWindow& w) { w.do_callback(); },
                                ModalResult::kCancel,
                                {"shown(Sample)"},
                                "close"},
                      // Alt and the accelerator press the custom button, which sets no
                      // result; Escape then ends the form.
                      ModalCase{"Accelerator",
                                [](FormWindow& w) {
                                  Key(w, 'g', FL_ALT);
                                  After(0.05, [&w] { Key(w, FL_Escape); });
                                },
                                ModalResult::kCancel,
                                {"shown(Sample)", "customClick(custom)", "cancelClick(cancel)"},
                                "escape"}),
    [](const ::testing::TestParamInfo<ModalCase>& info) { return std::string(info.param.name); });

struct DialogCase {
  const char* name;
  std::function<void(MessageWindow&)> user;
  ModalResult result;
};

class DesktopMessageDialog : public DesktopLoop,
                             public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DesktopMessageDialog, AnswersWithTheButtonPressed) {
  const DialogCase& c = GetParam();
  WhenMessageShown(*backend_, [&](MessageWindow& shown) { c.user(shown); });
  ModalResult r = MessageDlg("Do you wish to continue ?", MsgDlgType::kWarning,
                             {MsgDlgButton::kYes, MsgDlgButton::kNo});
  EXPECT_EQ(r, c.result);
  EXPECT_EQ(backend_->ShownMessageWindow(), nullptr);
  ASSERT_EQ(trace_.Events("dialog").size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(
    Input, DesktopMessageDialog,
    ::testing::Values(
        DialogCase{"No", [](MessageWindow& w) { w.Button(1)->do_callback(); }, ModalResult::kNo},
        DialogCase{"Enter", [](MessageWindow& w) { Key(w, FL_Enter); }, ModalResult::kYes},
        DialogCase{"Escape", [](MessageWindow& w) { Key(w, FL_Escape); }, ModalResult::kNo},
        DialogCase{"TitleBarClose", [](MessageWindow& w) { w.do_callback(); }, ModalResult::kNo},
        DialogCase{"AltN", [](MessageWindow& w) { Key(w, 'n', FL_ALT); }, ModalResult::kNo}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

// A key as the window system gives it: to the focused widget first, then up
// to its window, then as a shortcut.
void PersonPresses(Fl_Window& window, int key, int state = 0) {
  static char none[] = "";
  Fl::e_keysym = key;
  Fl::e_state = state;
  Fl::e_text = none;
  Fl::e_length = 0;
  Fl::handle(FL_KEYBOARD, &window);
  Fl::e_state = 0;
}

// Records restart requests on the context in force while it exists.
class RecordingPower final : public platform::PowerBackend {
 public:
  RecordingPower() { platform::CurrentContext().SetPowerBackend(this); }
  ~RecordingPower() override { platform::CurrentContext().SetPowerBackend(nullptr); }
  bool OpenProcessToken() override { return true; }
  std::uint32_t EnableShutdownPrivilege() override { return 0; }
  bool ExitSystem(std::uint32_t) override {
    ++restarts;
    return true;
  }
  int restarts = 0;
};

// Every dialog of the program (tests/ui/FormKeyRows.h) with a person's keys:
// the focus where the dialog opens, and what Enter and Escape do.
class DesktopFormKeys : public DesktopLoop,
                        public ::testing::WithParamInterface<test::FormKeyRow> {};

TEST_P(DesktopFormKeys, OpenOnTheirFocusAndTakeEnterAndEscapeByTheRule) {
  const test::FormKeyRow& row = GetParam();
  for (int key : {FL_Enter, FL_Escape}) {
    SCOPED_TRACE(key == FL_Enter ? "Enter" : "Escape");
    const test::KeyOutcome& want = key == FL_Enter ? row.enter : row.escape;
    RecordingPower power;
    std::uint8_t proceed = test::kProceedBefore;
    std::unique_ptr<Form> form = test::MakeRowForm(row.form, nullptr, &proceed);
    std::string focusAtOpen;
    bool stayedOpen = false;
    After(0.05, [&] {
      FormWindow& w = WindowOf(*form);
      for (Component* c : form->Components())
        if (Fl::focus() && Fl::focus() == w.WidgetOf(c->Name())) focusAtOpen = c->Name();
      PersonPresses(w, key);
      // Taken after what the key caused: a key that pressed nothing left the
      // dialog open, and the close box ends it (with Cancel, restarting nothing).
      NextRound([&] {
        if (form->GetModalResult() != ModalResult::kNone) return;
        stayedOpen = true;
        WindowOf(*form).do_callback();
      });
    });
    const ModalResult result = form->ShowModal();
    app_->ProcessMessages();  // what is still posted runs while its variables live
    EXPECT_EQ(focusAtOpen, row.focus);
    EXPECT_EQ(stayedOpen, *want.button == '\0');
    if (*want.button != '\0') {
      EXPECT_EQ(result, want.result);
    }
    EXPECT_EQ(power.restarts, want.restarts);
    if (want.proceed >= 0) {
      EXPECT_EQ(proceed, want.proceed);
    }
    CancelTimeouts();
  }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DesktopFormKeys, ::testing::ValuesIn([] {
                           std::vector<test::FormKeyRow> dialogs;
                           for (const test::FormKeyRow& r : test::FormKeyRows())
                             if (std::string(r.form) != "TTarvoMain") dialogs.push_back(r);
                           return dialogs;
                         }()),
                         [](const ::testing::TestParamInfo<test::FormKeyRow>& info) {
                           return std::string(info.param.form);
                         });

TEST_F(DesktopLoop, MainWindowOpensOnTheListAndTabReachesUpdate) {
  const test::FormKeyRow& row = test::FormKeyRows().front();
  ASSERT_EQ(std::string(row.form), "TTarvoMain");
  std::uint8_t proceed = 0;
  std::unique_ptr<Form> main = test::MakeRowForm(row.form, app_.get(), &proceed);
  main->Show();
  app_->ProcessMessages();
  FormWindow& w = WindowOf(*main);
  EXPECT_EQ(Fl::focus(), w.WidgetOf(row.focus));
  // No default and no cancel button: Enter and Escape press nothing.
  PersonPresses(w, FL_Enter);
  PersonPresses(w, FL_Escape);
  app_->ProcessMessages();
  EXPECT_TRUE(trace_.Events("user").size() == 2u) << "the keys are reported, nothing pressed";
  // Tab, then Enter presses the focused Update button.
  PersonPresses(w, FL_Tab);
  EXPECT_EQ(Fl::focus(), w.WidgetOf("cmdUpdate"));
  EXPECT_EQ(main->ActiveControl(), &main->Get<BitBtn>("cmdUpdate"));
  EXPECT_TRUE(w.ButtonOf("cmdUpdate")->IsDefault()) << "the outline is on what Enter presses";
  PersonPresses(w, FL_Enter);
  app_->ProcessMessages();
  const std::vector<std::string> users = trace_.Events("user");
  ASSERT_EQ(users.size(), 3u);
  EXPECT_EQ(users[2], R"({"ev":"user","action":"enter","form":"TTarvoMain"})");
  // Shift-Tab goes back to the list.
  PersonPresses(w, FL_Tab, FL_SHIFT);
  EXPECT_EQ(Fl::focus(), w.WidgetOf("cboDrives"));
  EXPECT_FALSE(w.ButtonOf("cmdUpdate")->IsDefault());
}

TEST_F(DesktopLoop, MessageDialogsOpenOnTheirDefaultButtonAndEnterPressesTheFocusedOne) {
  for (const test::DialogKeyRow& row : test::DialogKeyRows()) {
    const std::vector<MsgDlgButton> buttons = test::RowRequest(row).buttons;
    for (int key : {FL_Enter, FL_Escape, FL_Tab}) {
      SCOPED_TRACE(std::string(row.shows) + " " + std::to_string(key));
      int focusAtOpen = -1;
      WhenMessageShown(*backend_, [&](MessageWindow& shown) {
        focusAtOpen = shown.FocusedButton().value_or(-1);
        if (key == FL_Tab) {
          // Tab moves the focus to the next button; Enter presses that one.
          PersonPresses(shown, FL_Tab);
          PersonPresses(shown, FL_Enter);
        } else {
          PersonPresses(shown, key);
        }
      });
      const MsgDlgButton pressed = test::ShowRowDialog(row);
      ASSERT_GE(focusAtOpen, 0);
      EXPECT_EQ(buttons.at(static_cast<std::size_t>(focusAtOpen)), row.focus);
      if (key == FL_Enter) {
        EXPECT_EQ(pressed, row.enter);
      } else if (key == FL_Escape) {
        EXPECT_EQ(pressed, row.escape);
      } else {
        EXPECT_EQ(pressed, buttons[(static_cast<std::size_t>(focusAtOpen) + 1) % buttons.size()]);
      }
      CancelTimeouts();
    }
  }
}

TEST_F(DesktopLoop, MessageDialogShowsKindCaptionAndButtons) {
  WhenMessageShown(*backend_, [&](MessageWindow& shown) {
    EXPECT_STREQ(shown.label(), "Error");
    ASSERT_EQ(shown.ButtonCount(), 1);
    EXPECT_EQ(shown.Button(0)->Caption().text, "OK");
    EXPECT_TRUE(shown.Button(0)->IsDefault());
    EXPECT_EQ(shown.Text()->Lines(), (std::vector<std::string>{"No F/W in executable !"}));
    shown.Button(0)->do_callback();
  });
  EXPECT_EQ(MessageDlg("No F/W in executable !", MsgDlgType::kError, {MsgDlgButton::kOk}),
            ModalResult::kOk);
}

TEST_F(DesktopLoop, MainWindowIgnoresCloseWithoutItsCloseEntry) {
  auto* form = app_->CreateForm<SampleForm>();
  InTurn({[&] {
            EXPECT_TRUE(test::OffersCloseBox(WindowOf(*form)));
            WindowMenu* menu = form->GetSystemMenu(false);
            menu->RemoveByPosition(5);
            menu->RemoveByPosition(5);
          },
          [&] {
            EXPECT_FALSE(test::OffersCloseBox(WindowOf(*form)));
            WindowOf(*form).do_callback();
          },
          [&] {
            EXPECT_FALSE(app_->Terminated()) << "the close request was ignored";
            form->GetSystemMenu(true);
          },
          [&] {
            EXPECT_TRUE(test::OffersCloseBox(WindowOf(*form)));
            WindowOf(*form).do_callback();
          }});
  After(5.0, [&] {
    ADD_FAILURE() << "still running";
    app_->Terminate();
  });
  app_->Run();
  std::vector<std::string> closes = trace_.Events("user");
  EXPECT_EQ(closes, (std::vector<std::string>{
                        R"({"ev":"user","action":"close","form":"TSample","accepted":false})",
                        R"({"ev":"user","action":"close","form":"TSample","accepted":true})"}));
}

// Sets or clears an environment variable for a test's length.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DesktopChooser, TakesTheDesktopWhenTheDisplayAnswers) {
  EXPECT_NE(dynamic_cast<FltkBackend*>(CreateFrontEnd().get()), nullptr);
  EXPECT_NE(dynamic_cast<FltkBackend*>(CreateFrontEnd(FrontEndKind::kDesktop).get()), nullptr);
}

TEST(DesktopChooser, PassesOverADisplayThatIsNotThere) {
  for (const char* display : {static_cast<const char*>(nullptr), "", ":4095"}) {
    ScopedEnv env("DISPLAY", display);
    EXPECT_THROW(CreateFrontEnd(FrontEndKind::kDesktop), std::runtime_error);
    EXPECT_EQ(dynamic_cast<FltkBackend*>(CreateFrontEnd(FrontEndKind::kHeadless).get()), nullptr);
  }
}

}  // namespace
}  // namespace tarvo::toolkit::desktop
