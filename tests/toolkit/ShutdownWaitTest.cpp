// Whatever ends the program, a worker that is writing firmware is waited for
// until its Execute returns: a front-end's fatal error in a termination
// handler does not stop the wait, and SIGTERM or SIGINT during a write end
// the program only after it.
#include <gtest/gtest.h>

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

class ShutdownWaitSignal : public ::testing::TestWithParam<int> {};

TEST_P(ShutdownWaitSignal, EndsTheProgramOnlyAfterTheWrite) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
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

INSTANTIATE_TEST_SUITE_P(Signals, ShutdownWaitSignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGTERM ? "Sigterm" : "Sigint");
                         });

}  // namespace
}  // namespace tarvo::toolkit
