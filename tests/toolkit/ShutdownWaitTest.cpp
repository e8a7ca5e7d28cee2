// Whatever ends the program, a worker that is writing firmware is waited for
// until its Execute returns: a front-end's fatal error in a termination
// handler does not stop the wait, and SIGTERM, SIGINT, SIGHUP or SIGQUIT
// during a write end the program only after it, or not at all when the
// program takes the request and ends its run itself.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "toolkit/Application.h"
#include "toolkit/WorkerThread.h"
#include "toolkit/headless/HeadlessBackend.h"

namespace tarvo::toolkit {
namespace {

using namespace std::chrono_literals;

// Writes for `ms`, then frees itself after its termination handler.
class Writer : public WorkerThread {
 public:
  Writer(std::chrono::milliseconds ms, std::atomic<int>& finished, Handler onTerminate,
         int raiseFirst = 0)
      : ms_(ms), finished_(finished), raiseFirst_(raiseFirst) {
    SetFreeOnTerminate(true);
    SetOnTerminate(std::move(onTerminate));
    Start();
  }

 protected:
  void Execute() override {
    if (raiseFirst_ != 0) std::raise(raiseFirst_);  // arrives during the write
    std::this_thread::sleep_for(ms_);
    std::fputs("write finished\n", stderr);
    finished_.fetch_add(1);
  }

 private:
  std::chrono::milliseconds ms_;
  std::atomic<int>& finished_;
  int raiseFirst_;
};

TEST(ShutdownWait, AFatalErrorInAHandlerDoesNotStopTheWait) {
  HeadlessBackend backend;
  Application app(backend);
  std::atomic<int> finished{0};
  // The quick writer's handler fails as a front-end without a user does.
  new Writer(10ms, finished, [](Object*) { throw FatalUiError("no one to answer"); });
  new Writer(300ms, finished, [](Object*) {});
  EXPECT_THROW(app.WaitForWorkers(), FatalUiError);
  EXPECT_EQ(finished.load(), 2);
  EXPECT_EQ(WorkerThread::LiveCount(), 0);
}

class ShutdownWaitSignal : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // SIGQUIT's default action writes a core file.
    const struct rlimit noCore = {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
  }
};

// The program's hold: on until it says the outcome is known.
std::atomic<bool> g_holding{false};
bool Holding() {
  return g_holding.load();
}

TEST_P(ShutdownWaitSignal, EndsTheProgramOnlyAfterTheWrite) {
  const int sig = GetParam();
  EXPECT_EXIT(
      {
        HeadlessBackend backend;
        Application app(backend);
        std::atomic<int> finished{0};
        new Writer(
            200ms, finished, [](Object*) {}, sig);
        app.WaitForWorkers();
        std::fputs("the program went on\n", stderr);
        std::exit(0);
      },
      ::testing::KilledBySignal(sig), "write finished");
}

// The request waits past the write for as long as the program holds the end;
// the program takes it and ends by itself, and a second request while the
// hold lasts is dropped.
TEST_P(ShutdownWaitSignal, TakenByTheProgramItIsNotCarriedOut) {
  const int sig = GetParam();
  EXPECT_EXIT(
      {
        HeadlessBackend backend;
        Application app(backend);
        app.SetEndHold(&Holding);
        g_holding = true;
        std::atomic<int> finished{0};
        new Writer(
            100ms, finished, [](Object*) {}, sig);
        app.WaitForWorkers();
        std::raise(sig);
        const int taken = app.TakeEndRequest();
        std::raise(sig);
        g_holding = false;
        app.WaitForWorkers();
        std::fprintf(stderr, "taken %d\n", taken);
        std::exit(taken == sig ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "write finished\ntaken");
}

INSTANTIATE_TEST_SUITE_P(Signals, ShutdownWaitSignal,
                         ::testing::Values(SIGTERM, SIGINT, SIGHUP, SIGQUIT),
                         [](const ::testing::TestParamInfo<int>& info) {
                           switch (info.param) {
                             case SIGTERM:
                               return std::string("Sigterm");
                             case SIGINT:
                               return std::string("Sigint");
                             case SIGHUP:
                               return std::string("Sighup");
                             default:
                               return std::string("Sigquit");
                           }
                         });

}  // namespace
}  // namespace tarvo::toolkit
