// The application object: it owns the main form and the forms it creates,
// runs the message loop on the main thread (posted messages, timers, the
// user's input through the front-end), shows message boxes and exceptions,
// and serves the platform's plain message box while it exists.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "toolkit/EndSignalHold.h"
#include "toolkit/MessageQueue.h"
#include "toolkit/Object.h"

namespace tarvo::toolkit {

class Backend;
class Form;
class Timer;

class Application : public Object {
 public:
  // The creating thread becomes the main thread. Only one application exists
  // at a time.
  explicit Application(Backend& backend);
  // Waits for running worker threads (WaitForWorkers), then destroys the
  // forms: each one's destroy event first. A request to end the program
  // (SIGINT, SIGTERM, SIGHUP, SIGQUIT) that arrives while the end must wait
  // (SetEndHold) is kept (EndSignalHold).
  ~Application() override;

  static Application* Current();

  void Initialize() {}
  // Creates a form owned by the application, its construction given the
  // application and `args`; the first becomes the main form once its
  // construction has returned.
  template <class T, class... Args>
  T* CreateForm(Args&&... args) {
    auto form = std::make_unique<T>(this, std::forward<Args>(args)...);
    T* p = form.get();
    AdoptForm(std::move(form));
    return p;
  }
  Form* MainForm() const { return mainForm_; }

  // Shows the main form (unless termination was already asked) and handles
  // messages until the application is asked to terminate.
  void Run();
  // Asks the loop to end; it ends the next time it looks.
  void Terminate();
  bool Terminated() const { return terminated_.load(); }
  // Returns once every worker thread has ended, its termination handler
  // included; posted messages keep running meanwhile, timers no longer tick.
  // A worker may be writing firmware: nothing it uses may go away before it
  // has ended, so a front-end's fatal error in a handler does not stop the
  // waiting; the first one is thrown again once no worker is left.
  void WaitForWorkers();
  // Runs everything pending (posted messages, due timers, repainting, user
  // input) and returns.
  void ProcessMessages();
  // Drops the user's input that has arrived and not been taken yet (keys
  // typed ahead or repeating), so that the next dialog meets none of it.
  void DiscardPendingInput();
  // One turn of the loop: one message or timer, else the user's input, else
  // waiting for the next event.
  void HandleMessage();

  // The plain message box, returning 1 (OK). From another thread it is shown
  // through the main thread.
  int MessageBox(std::string_view text, std::string_view caption, std::uint32_t flags);
  // The exception display: a message box with the application's title.
  void ShowException(std::string_view message);
  // Runs fn as the loop runs an event: an exception is shown by the exception
  // display, except a front-end's fatal error, which ends the run.
  void Dispatch(const std::function<void()>& fn);

  // The program's answer to "must a request to end the program (Ctrl-C,
  // SIGTERM, SIGHUP, SIGQUIT, a terminal hanging up) wait now?": for this
  // program, while firmware is being written and until the drive has been
  // asked about it. A plain function, safe to call in a signal handler;
  // none (the default): while a worker thread executes. It holds while this
  // application exists. Such a request is then kept, and the loop ends the
  // program by it once the end no longer has to wait, unless the program
  // took it first (TakeEndRequest). A front-end that takes such requests
  // itself (the terminal's) asks through EndRequestMustWait and keeps them
  // through EndSignalHold::Keep.
  using EndHoldQuery = bool (*)();
  void SetEndHold(EndHoldQuery query);
  // Asks the program. Safe to call in a signal handler.
  static bool EndRequestMustWait();
  // The signal of a request to end that is kept and not taken, or 0.
  static int EndRequestPending();
  // For the program once the drive has given its word: the kept request's
  // signal, which the program then carries out by ending its run itself
  // (with the outcome and its exit status, no further dialog), or 0 when
  // none came. Requests that come later while the end still has to wait are
  // dropped. Main thread.
  int TakeEndRequest();
  // The signal TakeEndRequest returned, or 0.
  int EndRequestTaken() const { return takenEndRequest_; }

  const std::string& Title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }

  Backend& GetBackend() const { return backend_; }
  bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

  // From any thread: queue fn for the main thread.
  void Post(std::function<void()> fn);
  // From any thread: run fn on the main thread and wait until it has run.
  void Synchronize(const std::function<void()>& fn);
  MessageQueue& Queue() { return queue_; }

  // Timers register while they run.
  void TimerStarted(Timer& timer);
  void TimerStopped(Timer& timer);
  bool HasRunningTimer() const { return !timers_.empty(); }
  // Clock reading of the next tick, or -1 without a running timer.
  std::int64_t NextTimerDueNs() const;

 private:
  void AdoptForm(std::unique_ptr<Form> form);
  // Runs one posted message or one due timer; false when there was none.
  bool DispatchPending();
  bool DispatchPosted();

  Backend& backend_;
  std::thread::id mainThread_;
  std::string title_ = "tarvo";
  MessageQueue queue_;
  std::vector<std::unique_ptr<Form>> forms_;
  Form* mainForm_ = nullptr;
  std::vector<Timer*> timers_;
  std::atomic<bool> terminated_{false};
  // Carries out a kept request to end once the end no longer has to wait;
  // says in the transcript when one is held.
  void EndOnKeptRequestWhenFree();

  // Requests to end the program wait for a firmware write under way.
  EndSignalHold endSignals_;
  int heldEndRequestTraced_ = 0;
  int takenEndRequest_ = 0;
};

// Thrown by a front-end when the run cannot go on (a script met a dialog it
// did not expect). The message loop lets it through instead of showing it.
class FatalUiError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tarvo::toolkit
