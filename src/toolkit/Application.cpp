/*
 * Holds the single application and its main-thread message loop. Each turn reaps finished workers,
 * carries out a kept end request once nothing holds it, runs one posted message or the earliest
 * due timer, then paints, offers input to the front-end and waits. Every handler runs through
 * Dispatch, which shows ordinary exceptions and lets the front-end's fatal error end the run.
 * Other threads reach the main thread through Post, or through Synchronize, which blocks until its
 * function has run there. A global pointer enforces one instance at a time and serves Current.
 */
#include "toolkit/Application.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/Clock.h"
#include "platform/Context.h"
#include "platform/MessageBox.h"
#include "platform/Trace.h"
#include "toolkit/Backend.h"
#include "toolkit/CaughtError.h"
#include "toolkit/Form.h"
#include "toolkit/Timer.h"
#include "toolkit/WorkerThread.h"

namespace tarvo::toolkit {

namespace {
std::atomic<Application*> g_current{nullptr};

void TraceEndRequest(int sig, const char* action) {
  platform::TraceLine("signal").Int("signal", sig).Str("action", action).Emit();
}
}  // namespace

Application::Application(Backend& backend)
    : backend_(backend), mainThread_(std::this_thread::get_id()) {
  Application* expected = nullptr;
  // A second live instance aborts the process instead of replacing the first.
  if (!g_current.compare_exchange_strong(expected, this)) {
    std::fprintf(stderr, "toolkit: a second application\n");
    std::abort();
  }
  // While the application exists, platform message boxes are routed through its own MessageBox,
  // which forwards them from other threads.
  platform::CurrentContext().SetMessageBoxHandler(
      [this](const std::string& text, const std::string& caption, std::uint32_t flags) {
        return MessageBox(text, caption, flags);
      });
}

Application::~Application() {
  try {
    WaitForWorkers();
  } catch (const FatalUiError&) {
    // The front-end has recorded it; the forms still go away in order.
  }
  // Destroy events fire newest form first, each through Dispatch so that one failing handler does
  // not skip the rest.
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) {
    try {
      Dispatch([&] { (*it)->FireDestroy(); });
    } catch (const FatalUiError&) {
    }
  }
  while (!forms_.empty()) forms_.pop_back();
  // The handler and the hold are removed before the global pointer is cleared, so nothing reaches
  // a half-destroyed instance.
  platform::CurrentContext().SetMessageBoxHandler(nullptr);
  EndSignalHold::SetHold(nullptr);
  g_current.store(nullptr);
}

void Application::SetEndHold(EndHoldQuery query) {
  EndSignalHold::SetHold(query);
}

bool Application::EndRequestMustWait() {
  return EndSignalHold::MustWait();
}

int Application::EndRequestPending() {
  return EndSignalHold::Pending();
}

int Application::TakeEndRequest() {
  const int sig = EndSignalHold::Take();
  if (sig != 0) {
    // A "held" line goes out only if EndOnKeptRequestWhenFree has not already written one for this
    // signal, so each taken request reads held, then end.
    if (heldEndRequestTraced_ != sig) TraceEndRequest(sig, "held");
    TraceEndRequest(sig, "end");
    takenEndRequest_ = sig;
  }
  return sig;
}

void Application::EndOnKeptRequestWhenFree() {
  const int sig = EndSignalHold::Pending();
  if (sig == 0) return;
  // While the hold applies, the request stays kept and its held line is written only once per
  // signal.
  if (EndSignalHold::MustWait()) {
    if (heldEndRequestTraced_ != sig) {
      heldEndRequestTraced_ = sig;
      TraceEndRequest(sig, "held");
    }
    return;
  }
  TraceEndRequest(sig, "end");
  backend_.EndByKeptRequest(sig);
}

void Application::WaitForWorkers() {
  std::exception_ptr fatal;
  for (;;) {
    try {
      while (DispatchPosted()) {
      }
      // The inner loop repeats while ReapFinished reports a positive count. With nothing posted,
      // it blocks on the queue without a deadline until a worker posts.
      while (WorkerThread::ReapFinished() > 0) {
        EndOnKeptRequestWhenFree();
        if (!DispatchPosted()) queue_.Wait(-1);
      }
      EndOnKeptRequestWhenFree();
      while (DispatchPosted()) {
      }
      break;
    } catch (const FatalUiError&) {
      // The first fatal error is kept and the whole wait starts over; later ones are dropped.
      if (!fatal) fatal = std::current_exception();
    }
  }
  if (fatal) std::rethrow_exception(fatal);
}

Application* Application::Current() {
  return g_current.load();
}

void Application::AdoptForm(std::unique_ptr<Form> form) {
  if (!mainForm_) mainForm_ = form.get();
  forms_.push_back(std::move(form));
}

void Application::Run() {
  if (!Terminated() && mainForm_) Dispatch([this] { mainForm_->Show(); });
  while (!Terminated()) HandleMessage();
}

void Application::Terminate() {
  // Only the first call paints and traces; later calls return at once.
  if (terminated_.exchange(true)) return;
  // The loop ends without painting again: record what the window shows now.
  if (IsMainThread()) backend_.Paint();
  platform::TraceLine("terminate").Emit();
}

bool Application::DispatchPosted() {
  std::function<void()> message;
  if (!queue_.Take(message)) return false;
  if (message) Dispatch(message);
  return true;
}

bool Application::DispatchPending() {
  if (DispatchPosted()) return true;
  std::int64_t now = platform::NowNs();
  Timer* due = nullptr;
  for (Timer* t : timers_)
    if (t->DueNs() <= now && (!due || t->DueNs() < due->DueNs())) due = t;
  if (!due) return false;
  Dispatch([due, now] { due->Tick(now); });
  return true;
}

void Application::HandleMessage() {
  WorkerThread::ReapFinished();
  EndOnKeptRequestWhenFree();
  if (DispatchPending()) return;
  backend_.Paint();
  // Busy is true while any worker thread is live.
  if (backend_.OfferInput(*this, WorkerThread::LiveCount() > 0)) return;
  // Input may have terminated the loop, and waiting then could block with nothing left to wake it.
  if (Terminated()) return;
  backend_.WaitForEvents(*this, NextTimerDueNs());
}

void Application::DiscardPendingInput() {
  backend_.DiscardPendingInput();
}

void Application::ProcessMessages() {
  WorkerThread::ReapFinished();
  EndOnKeptRequestWhenFree();
  while (DispatchPending()) {
  }
  backend_.Paint();
  // Input here is always offered as busy, since this runs inside a handler. Anything that input
  // caused is drained and painted before returning.
  if (backend_.OfferInput(*this, true)) {
    while (DispatchPending()) {
    }
    backend_.Paint();
  }
}

int Application::MessageBox(std::string_view text, std::string_view caption, std::uint32_t flags) {
  if (!IsMainThread()) {
    int result = 1;
    // result starts at 1 and takes the main thread's answer.
    Synchronize([&] { result = MessageBox(text, caption, flags); });
    return result;
  }
  return backend_.RunMessageBox(text, caption, flags);
}

void Application::ShowException(std::string_view message) {
  MessageBox(message, title_, platform::kMbOk | platform::kMbIconError);
}

void Application::Dispatch(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const FatalUiError&) {
    Terminate();
    throw;
  } catch (const std::exception& e) {
    ShowException(e.what());
  } catch (...) {
    LogCaughtError("a handler of the message loop", "shown, and the loop goes on");
    ShowException("");
  }
}

void Application::Post(std::function<void()> fn) {
  queue_.Post(std::move(fn));
  backend_.Wake();
}

void Application::Synchronize(const std::function<void()>& fn) {
  if (IsMainThread()) {
    fn();
    return;
  }
  struct Call {
    std::mutex m;
    platform::Signal done;
    bool finished = false;
  };
  auto call = std::make_shared<Call>();
  Post([call, &fn] {
    // Finish marks the call done in its destructor, so the waiting thread is released even when fn
    // throws.
    struct Finish {
      Call& c;
      ~Finish() {
        {
          std::lock_guard<std::mutex> lk(c.m);
          c.finished = true;
        }
        c.done.NotifyAll();
      }
    } finish{*call};
    fn();
  });
  // Waiting on finished under the mutex covers a notification that arrives before the wait begins.
  // fn is held by reference and stays valid because this frame waits.
  std::unique_lock<std::mutex> lk(call->m);
  call->done.WaitUntil(
      lk, [&] { return call->finished; }, -1);
}

void Application::TimerStarted(Timer& timer) {
  if (std::find(timers_.begin(), timers_.end(), &timer) == timers_.end()) timers_.push_back(&timer);
}

void Application::TimerStopped(Timer& timer) {
  timers_.erase(std::remove(timers_.begin(), timers_.end(), &timer), timers_.end());
}

std::int64_t Application::NextTimerDueNs() const {
  std::int64_t next = -1;
  // Gives the smallest due time, past or not. With no timer it gives -1, which WaitForEvents takes
  // as no deadline.
  for (const Timer* t : timers_)
    if (next < 0 || t->DueNs() < next) next = t->DueNs();
  return next;
}

}  // namespace tarvo::toolkit
