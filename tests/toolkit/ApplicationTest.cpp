/*
 * Tests Application on the headless front-end through HeadlessFixture. Start sets up a scripted
 * user, given steps and optionally an action taken after them, together with a trace. CreateForm
 * makes the main form, and Run loops until Terminate or a fatal failure. Tests read back the trace
 * events (user, control, list, box, error, terminate), logs kept by the form, and the clock from
 * platform::NowNs, which the tests read as exact virtual times. They also cover timers, messages
 * posted from a worker thread, errors thrown by handlers, and where platform::ShowMessageBox ends
 * up.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/simulated/RecordingSystemLog.h"
#include "tests/toolkit/HeadlessFixture.h"
#include "toolkit/Application.h"
#include "toolkit/WorkerThread.h"

namespace tarvo::toolkit {
namespace {

using testing::Click;
using testing::HeadlessFixture;
using testing::SampleForm;

using ApplicationTest = HeadlessFixture;

// The only scripted step clicks close, and that ends the run. The destroyed entry is only logged
// once app_ is reset, which destroys the form. The centring checks imply a 300 x 200 form at 362,
// 284.
TEST_F(ApplicationTest, RunShowsTheMainFormAndEndsWhenTerminateIsAsked) {
  Start({Click("close")});
  std::vector<std::string> log;
  SampleForm* form = app().CreateForm<SampleForm>();
  form->alsoLog = &log;
  EXPECT_EQ(app().MainForm(), form);
  app().Run();
  EXPECT_TRUE(app().Terminated());
  // Centred on the 1024 x 768 screen of the headless front-end.
  EXPECT_EQ(form->Left(), (1024 - 300) / 2);
  EXPECT_EQ(form->Top(), (768 - 200) / 2);
  app_.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"shown(Sample)", "destroyed(Sample)"}));
  EXPECT_EQ(trace_.Events("terminate").size(), 1u);
}

// Terminate before Run makes Run return at once, so the log has no shown entry, only the destroyed
// one.
TEST_F(ApplicationTest, TerminateBeforeRunEndsAtOnceWithoutShowingTheWindow) {
  Start({});
  std::vector<std::string> log;
  SampleForm* form = app().CreateForm<SampleForm>();
  form->alsoLog = &log;
  app().Terminate();
  app().Run();
  EXPECT_FALSE(form->Visible());
  app_.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"destroyed(Sample)"}));
  EXPECT_FALSE(backend_.Failed());
}

// Ticks five times from the show event on, then ends the run.
class TickingForm : public SampleForm {
 public:
  // Each tick stores the clock in milliseconds and records whether it ran on the main thread. The
  // fifth tick disables the timer and ends the run.
  explicit TickingForm(Object* owner) : SampleForm(owner) {
    timer().SetHandler(EventKind::kTimer, [this](Object*) {
      ticks.push_back(platform::NowNs() / 1000000);
      onMainThread = onMainThread && App()->IsMainThread();
      if (ticks.size() == 5) {
        timer().SetEnabled(false);
        App()->Terminate();
      }
    });
    timer().SetEnabled(true);
  }
  std::vector<std::int64_t> ticks;
  bool onMainThread = true;
};

TEST_F(ApplicationTest, TimersFireOnTheMainThreadByVirtualTime) {
  Start({});
  // Since the timer starts counting when the constructor enables it, after this sleep, the ticks
  // land 100 ms apart from 1100 to 1500.
  platform::SleepMs(1000);  // the timer counts from when it is enabled
  TickingForm* form = app().CreateForm<TickingForm>();
  app().Run();
  EXPECT_EQ(form->ticks, (std::vector<std::int64_t>{1100, 1200, 1300, 1400, 1500}));
  EXPECT_TRUE(form->onMainThread);
  EXPECT_FALSE(app().HasRunningTimer());
}

// Posts three messages from its own thread, a little apart.
class Poster : public WorkerThread {
 public:
  // Holds references to the test's vector and flag. These must outlive the thread, which is why
  // the test calls WaitFor before reading them.
  Poster(Application& app, std::vector<int>& order, bool& allOnMain)
      : app_(app), order_(order), allOnMain_(allOnMain) {}

 protected:
  void Execute() override {
    for (int i = 1; i <= 3; ++i) {
      platform::SleepMs(10);
      // i is captured by value, so each posted call sees its own number. The third call ends the
      // run.
      app_.Post([this, i] {
        order_.push_back(i);
        allOnMain_ = allOnMain_ && app_.IsMainThread();
        if (i == 3) app_.Terminate();
      });
    }
  }

 private:
  Application& app_;
  std::vector<int>& order_;
  bool& allOnMain_;
};

TEST_F(ApplicationTest, MessagesPostedFromAnotherThreadRunInOrderOnTheMainThread) {
  Start({});
  std::vector<int> order;  // written on the main thread only
  bool allOnMain = true;
  app().CreateForm<SampleForm>();
  Poster poster(app(), order, allOnMain);
  poster.Start();
  app().Run();
  poster.WaitFor();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(allOnMain);
  // The clock reads exactly the worker's three 10 ms sleeps.
  EXPECT_EQ(platform::NowNs(), 30 * 1000000);
}

TEST_F(ApplicationTest, UserActionsReachTheMainWindow) {
  // The scripted steps select the second line and click custom. The close click given afterwards
  // is the third user event and ends the run.
  Start({ScriptStep::Do(UserAction::Select(1)), Click("custom")}, UserAction::Click("close"));
  SampleForm* form = app().CreateForm<SampleForm>();
  form->list().AddItem("first");
  form->list().AddItem("second");
  app().Run();
  EXPECT_EQ(form->calls,
            (std::vector<std::string>{"shown(Sample)", "listChange(list)", "customClick(custom)"}));
  EXPECT_EQ(form->list().ItemIndex(), 1);
  EXPECT_FALSE(backend_.Failed());
  std::vector<std::string> users = trace_.Events("user");
  ASSERT_EQ(users.size(), 3u);
  EXPECT_EQ(users[0],
            R"({"ev":"user","action":"select","form":"TSample","name":"list","index":1})");
  EXPECT_EQ(users[2], R"({"ev":"user","action":"click","form":"TSample","name":"close"})");
}

// Each case builds its own backend, scripted user and Application rather than using the fixture,
// so one failed run cannot affect the next. prepare runs between CreateForm and Run. Run must
// throw FatalUiError, the failure text must name the reason, and the application must count as
// terminated.
TEST_F(ApplicationTest, ActionsTheWindowCannotTakeEndTheRun) {
  struct Case {
    const char* name;
    UserAction action;
    void (*prepare)(SampleForm&);
    const char* message;
  } cases[] = {
      {"disabled button", UserAction::Click("custom"),
       [](SampleForm& f) { f.button("custom").SetEnabled(false); }, "custom is disabled"},
      {"hidden button", UserAction::Click("custom"),
       [](SampleForm& f) { f.button("custom").SetVisible(false); }, "custom is hidden"},
      {"no such button", UserAction::Click("ghost"), [](SampleForm&) {}, "no button ghost"},
      {"no such line", UserAction::Select(3), [](SampleForm&) {}, "has no line 3"},
      {"disabled list", UserAction::Select(0),
       [](SampleForm& f) {
         f.list().AddItem("x");
         f.list().SetEnabled(false);
       },
       "list is disabled"},
      {"Enter without a default button", UserAction::Enter(),
       [](SampleForm& f) {
         f.button("ok").SetEnabled(false);
         f.button("yes").SetEnabled(false);
       },
       "enter: no button"},
  };
  for (const Case& c : cases) {
    HeadlessBackend headless;
    ScriptedUser user({ScriptStep::Do(c.action)});
    RecordingBackend backend(headless, &user);
    Application app(backend);
    SampleForm* form = app.CreateForm<SampleForm>();
    c.prepare(*form);
    EXPECT_THROW(app.Run(), FatalUiError) << c.name;
    EXPECT_NE(backend.Failure().find(c.message), std::string::npos) << backend.Failure();
    EXPECT_TRUE(app.Terminated()) << c.name;
  }
}

// The first step answers a dialog, but the form is waiting for a user action. Run fails with that
// mismatch and leaves one error event.
TEST_F(ApplicationTest, AWindowWaitingForAUserWithNothingToDoEndsTheRun) {
  Start({testing::Answer("OK")});
  app().CreateForm<SampleForm>();
  EXPECT_THROW(app().Run(), FatalUiError);
  EXPECT_EQ(backend_.Failure(), "the window waits for the user, but step 1 is the answer \"OK\"");
  ASSERT_EQ(trace_.Events("error").size(), 1u);
}

TEST_F(ApplicationTest, CloseBoxIsIgnoredOnceTheWindowMenuHasNoClose) {
  Start({ScriptStep::Do(UserAction::CloseWindow()), Click("close")});
  SampleForm* form = app().CreateForm<SampleForm>();
  WindowMenu* menu = form->GetSystemMenu(false);
  // Removing the item at position 5 twice takes two entries out of the window menu. After that the
  // close box is refused, shown as accepted false, and the run goes on until the close button.
  menu->RemoveByPosition(5);
  menu->RemoveByPosition(5);
  app().Run();
  std::vector<std::string> users = trace_.Events("user");
  ASSERT_EQ(users.size(), 2u);
  EXPECT_EQ(users[0], R"({"ev":"user","action":"close","form":"TSample","accepted":false})");
  EXPECT_EQ(user().Remaining(), 0u);  // the close box did not end the run; Close did
}

TEST_F(ApplicationTest, TranscriptRecordsWhatChangedWhenThePaintComes) {
  Start({Click("custom")}, UserAction::Click("close"));
  SampleForm* form = app().CreateForm<SampleForm>();
  // Only the state at the next paint is recorded. The label gets its final caption and colour, the
  // list its final lines and selection, and the bar its position. ok, turned off and back on,
  // yields no event.
  form->button("custom").SetHandler(EventKind::kClick, [form](Object*) {
    form->label().SetCaption("first");
    form->label().SetCaption("second");  // only this one is ever painted
    form->label().SetFontColor(kMaroon);
    form->button("ok").SetEnabled(false);
    form->button("ok").SetEnabled(true);  // back as it was: nothing to record
    form->list().ClearItems();
    form->list().AddItem("a");
    form->list().AddItem("b");
    form->list().SetItemIndex(1);
    form->bar().SetPosition(30);
  });
  app().Run();
  std::vector<std::string> controls = trace_.Events("control");
  // The first paint shows every control; the click changes two of them.
  std::vector<std::string> afterClick;
  bool clicked = false;
  // Collects control and list lines from the first user event on, with their times removed. A list
  // line is not counted among the control events.
  for (const std::string& l : trace_.Lines()) {
    if (l.find("\"ev\":\"user\"") != std::string::npos) clicked = true;
    if (clicked && (l.find("\"ev\":\"control\"") != std::string::npos ||
                    l.find("\"ev\":\"list\"") != std::string::npos))
      afterClick.push_back(testing::WithoutTime(l));
  }
  EXPECT_EQ(
      afterClick,
      (std::vector<std::string>{
          R"({"ev":"control","form":"TSample","name":"label","text":"second","color":"maroon","visible":true,"enabled":true,"left":10,"top":10,"width":36,"height":13})",
          R"({"ev":"list","lines":["a","b"],"selected":1,"form":"TSample","name":"list"})",
          R"({"ev":"control","form":"TSample","name":"bar","position":30,"min":0,"max":100,"visible":true,"enabled":true,"left":10,"top":60,"width":200,"height":13})",
      }));
  EXPECT_EQ(controls.size(), 10u + 2u);  // ten controls painted once, two changed
}

// Changes made just before Terminate are flushed before the terminate line, so the label's new
// text is second to last.
TEST_F(ApplicationTest, TheLastChangesBeforeTerminateAreRecordedBeforeIt) {
  Start({Click("custom")});
  SampleForm* form = app().CreateForm<SampleForm>();
  form->button("custom").SetHandler(EventKind::kClick, [form](Object*) {
    form->label().SetCaption("Done.");
    form->App()->Terminate();
  });
  app().Run();
  std::vector<std::string> lines = trace_.Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(lines[lines.size() - 2].find("\"text\":\"Done.\""), std::string::npos);
  EXPECT_EQ(testing::WithoutTime(lines.back()), R"({"ev":"terminate"})");
}

// The exception's message is shown in a box captioned with the application title. The backend does
// not fail and the loop continues to the close action.
TEST_F(ApplicationTest, AnExceptionFromAHandlerIsShownAndTheLoopGoesOn) {
  Start({Click("custom")}, UserAction::Click("close"));
  app().SetTitle("Flash");
  SampleForm* form = app().CreateForm<SampleForm>();
  form->button("custom").SetHandler(EventKind::kClick,
                                    [](Object*) { throw std::runtime_error("boom"); });
  app().Run();
  EXPECT_EQ(trace_.Events("box"),
            (std::vector<std::string>{R"({"ev":"box","caption":"Flash","text":"boom"})"}));
  EXPECT_FALSE(backend_.Failed());
}

// An error that is no std::exception has no message to show; the system log
// still says that one was caught, and where.
TEST_F(ApplicationTest, AnErrorOfUnknownTypeFromAHandlerLeavesALineInTheSystemLog) {
  platform::RecordingSystemLog log;
  Start({Click("custom")}, UserAction::Click("close"));
  app().SetTitle("Flash");
  SampleForm* form = app().CreateForm<SampleForm>();
  form->button("custom").SetHandler(EventKind::kClick, [](Object*) { throw 42; });
  app().Run();
  EXPECT_EQ(trace_.Events("box"),
            (std::vector<std::string>{R"({"ev":"box","caption":"Flash","text":""})"}));
  // The box text is empty, and the system log holds exactly one error line.
  const std::vector<platform::RecordingSystemLog::Line> lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].severity, platform::LogSeverity::kError);
  EXPECT_EQ(lines[0].text,
            "error caught in a handler of the message loop: an error of unknown type; shown, and "
            "the loop goes on");
}

TEST_F(ApplicationTest, ThePlatformMessageBoxGoesThroughTheApplicationWhileItExists) {
  Start({});
  // While the application exists, the message box becomes a box event and returns 1. Once the
  // application is reset, the caption and then the text go to stderr, and no further box event is
  // traced.
  EXPECT_EQ(platform::ShowMessageBox("Access denied !", "Error ...",
                                     platform::kMbOk | platform::kMbIconError),
            1);
  EXPECT_EQ(
      trace_.Events("box"),
      (std::vector<std::string>{R"({"ev":"box","caption":"Error ...","text":"Access denied !"})"}));
  app_.reset();
  ::testing::internal::CaptureStderr();
  platform::ShowMessageBox("after", "gone", platform::kMbOk);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "gone\nafter\n");
  EXPECT_EQ(trace_.Events("box").size(), 1u);
}

TEST_F(ApplicationTest, ProcessMessagesRunsWhatIsPendingAndReturns) {
  Start({});
  SampleForm* form = app().CreateForm<SampleForm>();
  int runs = 0;
  app().Post([&] { ++runs; });
  app().Post([&] { ++runs; });
  form->label().SetCaption("painted");
  // Runs both posted calls and the pending paint without waiting, so the clock stays at 0.
  app().ProcessMessages();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(platform::NowNs(), 0);  // no waiting
  bool painted = false;
  for (const std::string& l : trace_.Events("control"))
    painted = painted || l.find("\"text\":\"painted\"") != std::string::npos;
  EXPECT_TRUE(painted);
}

}  // namespace
}  // namespace tarvo::toolkit
