/*
 * Tests that a WorkerThread's termination handler runs on the main thread after Execute, and that
 * self-freeing workers are deleted only after their handler returns. It also checks that
 * Application serves handlers from its loop and waits for running workers when it ends. Job is the
 * worker under test and writes to a mutex-guarded Log shared by all threads. RunJobs starts
 * several self-freeing jobs, and the last handler to run calls Terminate to end Run. The
 * parameterised tests run once with a VirtualScheduler, where a fixed handler order and clock
 * reading are checked, and once in real time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/simulated/VirtualScheduler.h"
#include "toolkit/Application.h"
#include "toolkit/WorkerThread.h"
#include "toolkit/headless/HeadlessBackend.h"

namespace tarvo::toolkit {
namespace {

// What happened, from every thread, in order.
class Log {
 public:
  // Called from worker threads and the main thread alike, so each append holds the mutex.
  void Add(std::string what) {
    std::lock_guard<std::mutex> lk(m_);
    entries_.push_back(std::move(what));
  }
  // Returns a copy taken under the lock, so callers can inspect it while workers may still log.
  std::vector<std::string> Entries() const {
    std::lock_guard<std::mutex> lk(m_);
    return entries_;
  }

 private:
  mutable std::mutex m_;
  std::vector<std::string> entries_;
};

// Works for a while, leaves a result, and logs its destruction.
class Job : public WorkerThread {
 public:
  Job(Log& log, std::string name, std::int64_t workMs, bool fail = false)
      : log_(log), name_(std::move(name)), workMs_(workMs), fail_(fail) {}
  // The "freed" entry lets tests see when a self-freeing job is deleted relative to its handler.
  ~Job() override { log_.Add(name_ + " freed"); }

  int result = 0;  // written by the worker, read by the termination handler
  const std::string& name() const { return name_; }

 protected:
  // Sleeps through platform::SleepMs, the same clock the virtual-time test reads back with NowNs.
  void Execute() override {
    log_.Add(name_ + " runs");
    platform::SleepMs(static_cast<std::uint32_t>(workMs_));
    // A failing job throws before it sets result or logs "returns".
    if (fail_) throw std::runtime_error(name_ + " failed");
    result = 42;
    log_.Add(name_ + " returns");
  }

 private:
  Log& log_;
  std::string name_;
  std::int64_t workMs_;
  bool fail_;
};

// Starts self-freeing jobs; each termination handler checks where and when it
// runs, and the last one ends the application.
void RunJobs(Application& app, Log& log, std::vector<std::int64_t> workMs,
             std::vector<std::string>* handlerFacts) {
  // Shared by every handler's copy of the lambda and counted down once per handler. With three
  // jobs, the third handler to run sees it reach 0 and calls Terminate.
  auto remaining = std::make_shared<int>(static_cast<int>(workMs.size()));
  for (std::size_t i = 0; i < workMs.size(); ++i) {
    auto* job = new Job(log, "job" + std::to_string(i + 1), workMs[i]);
    job->SetFreeOnTerminate(true);
    // app and log are captured by reference, so both must outlive every handler; the tests keep
    // them alive until Run returns.
    job->SetOnTerminate([&app, &log, handlerFacts, remaining](Object* sender) {
      // The sender is the Job itself, so the downcast holds.
      auto* j = static_cast<Job*>(sender);
      log.Add(j->name() + " handler");
      handlerFacts->push_back(j->name() + (app.IsMainThread() ? " main" : " worker") + " result " +
                              std::to_string(j->result));
      if (--*remaining == 0) app.Terminate();
    });
    // Started only after the free flag and the handler are set.
    job->Start();
  }
}

class WorkerThreadTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // A true parameter runs the test with a VirtualScheduler; false leaves the real clock.
    if (GetParam()) clock_ = std::make_unique<platform::VirtualScheduler>();
  }
  // Drops the scheduler after the test body, whose Application has already been destroyed.
  void TearDown() override { clock_.reset(); }
  std::unique_ptr<platform::VirtualScheduler> clock_;
};

TEST_P(WorkerThreadTest, TerminationHandlerRunsOnTheMainThreadAfterExecuteWhileTheWorkerWaits) {
  Log log;
  std::vector<std::string> facts;
  {
    HeadlessBackend backend;
    Application app(backend);
    RunJobs(app, log, {20}, &facts);
    app.Run();
  }
  // job1 works 20 ms, and its handler sees result 42 on the main thread.
  EXPECT_EQ(facts, (std::vector<std::string>{"job1 main result 42"}));
  // The worker frees itself only after its handler has returned.
  EXPECT_EQ(log.Entries(),
            (std::vector<std::string>{"job1 runs", "job1 returns", "job1 handler", "job1 freed"}));
  EXPECT_EQ(WorkerThread::LiveCount(), 0);
}

TEST_P(WorkerThreadTest, SeveralWorkersEachRunTheirHandlerOnceInTurn) {
  Log log;
  std::vector<std::string> facts;
  {
    HeadlessBackend backend;
    Application app(backend);
    RunJobs(app, log, {30, 10, 20}, &facts);
    app.Run();
  }
  // In real time the handlers' order varies, so only the set of facts is compared.
  std::sort(facts.begin(), facts.end());
  EXPECT_EQ(facts, (std::vector<std::string>{"job1 main result 42", "job2 main result 42",
                                             "job3 main result 42"}));
  EXPECT_EQ(WorkerThread::LiveCount(), 0);
  if (GetParam()) {
    // In virtual time the order is fixed: by the end of each job's work.
    std::vector<std::string> handlers;
    for (const std::string& e : log.Entries())
      if (e.find("handler") != std::string::npos) handlers.push_back(e);
    // Handlers follow the work length: job2 (10 ms), then job3 (20 ms), then job1 (30 ms).
    EXPECT_EQ(handlers, (std::vector<std::string>{"job2 handler", "job3 handler", "job1 handler"}));
    // The clock stops at the longest job: 30 ms is 30,000,000 ns.
    EXPECT_EQ(platform::NowNs(), 30 * 1000000);
  }
}

INSTANTIATE_TEST_SUITE_P(Time, WorkerThreadTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Virtual" : "Real"; });

TEST(WorkerThread, AnExceptionFromExecuteIsKeptForTheHandler) {
  platform::VirtualScheduler clock;
  Log log;  // outlives the application, which frees the workers
  HeadlessBackend backend;
  Application app(backend);
  std::string caught;
  auto* job = new Job(log, "bad", 5, true);
  job->SetFreeOnTerminate(true);
  job->SetOnTerminate([&](Object* sender) {
    try {
      // FatalException holds what Execute threw; rethrowing it here recovers the message "bad
      // failed".
      std::rethrow_exception(static_cast<WorkerThread*>(sender)->FatalException());
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
    // Terminate ends Run once the exception has been read.
    app.Terminate();
  });
  job->Start();
  app.Run();
  EXPECT_EQ(caught, "bad failed");
}

TEST(WorkerThread, WaitForKeepsTheMainThreadServingTheHandler) {
  platform::VirtualScheduler clock;
  Log log;  // outlives the application, which frees the workers
  HeadlessBackend backend;
  Application app(backend);
  bool handled = false;
  {
    // A stack job without free-on-terminate. The test expects its handler to have run on the main
    // thread by the time WaitFor returns.
    Job job(log, "kept", 50);
    job.SetOnTerminate([&](Object*) { handled = app.IsMainThread(); });
    job.Start();
    job.WaitFor();
    EXPECT_TRUE(handled);
    EXPECT_EQ(job.result, 42);
  }
  // Leaving the block destroys the job, whose destructor writes the last entry.
  EXPECT_EQ(log.Entries().back(), "kept freed");
  Job twice(log, "twice", 0);
  twice.Start();
  // A second Start on the same worker throws std::logic_error.
  EXPECT_THROW(twice.Start(), std::logic_error);
  // Waits so that the running thread ends before twice is destroyed.
  twice.WaitFor();
}

TEST(WorkerThread, TheApplicationLetsRunningWorkersFinishBeforeItGoes) {
  platform::VirtualScheduler clock;
  Log log;
  bool handled = false;
  {
    HeadlessBackend backend;
    Application app(backend);
    auto* job = new Job(log, "late", 1000);
    job->SetFreeOnTerminate(true);
    job->SetOnTerminate([&](Object*) { handled = true; });
    job->Start();
    // No message loop ever runs; the application's end serves the handler.
  }
  // The Application's end served the handler of the 1000 ms job, and the job then freed itself.
  EXPECT_TRUE(handled);
  EXPECT_EQ(log.Entries().back(), "late freed");
  EXPECT_EQ(WorkerThread::LiveCount(), 0);
}

}  // namespace
}  // namespace tarvo::toolkit
