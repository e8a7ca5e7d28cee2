// A worker thread. It is created suspended so that its parameters and its
// termination handler can be set before it runs; Start (or Resume) lets it
// run Execute. When Execute returns, the termination handler runs on the main
// thread through the application's message loop while the worker waits for
// it; then a worker with FreeOnTerminate deletes itself. Threads start with
// platform::StartThread, so they take part in virtual time.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>

#include "toolkit/Object.h"

namespace tarvo::toolkit {

class Application;

class WorkerThread : public Object {
 public:
  // Only suspended creation exists: a thread must not run before its
  // subclass is constructed.
  WorkerThread();
  // A thread that does not free itself is waited for here as well, but by then
  // the subclass is gone: call WaitFor before destroying such a thread.
  ~WorkerThread() override;

  void SetFreeOnTerminate(bool v) { freeOnTerminate_ = v; }
  bool FreeOnTerminate() const { return freeOnTerminate_; }
  // Runs on the main thread after Execute, with this thread as sender.
  void SetOnTerminate(Handler handler) { onTerminate_ = std::move(handler); }

  void Start();
  void Resume() { Start(); }
  bool Started() const { return started_; }

  // Cooperative stop request; Execute may look at Terminated().
  void Terminate() { terminated_.store(true); }
  bool Terminated() const { return terminated_.load(); }

  // Waits until the thread has ended, its termination handler included. On
  // the main thread, posted messages keep running meanwhile. Not for threads
  // that free themselves.
  void WaitFor();

  // What Execute threw, if anything; readable in the termination handler.
  std::exception_ptr FatalException() const { return fatal_; }

  // Threads started and not yet ended completely.
  static int LiveCount();
  // Threads inside Execute now (their termination handlers not counted).
  // Lock-free, so a signal handler may ask.
  static int ExecutingCount();
  // Joins the threads that have ended; returns how many are still running.
  // Main thread only.
  static int ReapFinished();

  struct State;  // shared with the running thread

 protected:
  virtual void Execute() = 0;
  // Runs fn on the main thread and waits for it.
  void Synchronize(const std::function<void()>& fn);

 private:
  void Body();

  std::shared_ptr<State> state_;
  Application* app_ = nullptr;
  Handler onTerminate_;
  bool freeOnTerminate_ = false;
  bool started_ = false;
  std::atomic<bool> terminated_{false};
  std::exception_ptr fatal_;
};

}  // namespace tarvo::toolkit
