#include "toolkit/WorkerThread.h"

#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/Signal.h"
#include "platform/Thread.h"
#include "toolkit/Application.h"
#include "toolkit/CaughtError.h"

namespace tarvo::toolkit {

// Shared by the worker object and its thread, so that the thread can report
// its end after the object has gone.
struct WorkerThread::State {
  std::mutex m;
  platform::Signal endSignal;
  bool ended = false;                   // Execute and the handler are over
  std::atomic<bool> threadDone{false};  // nothing more runs on the thread but its exit
};

namespace {

// The threads themselves are kept here, not in the worker objects, which may
// delete themselves before their thread has quite finished.
struct Slot {
  std::thread thread;
  std::shared_ptr<WorkerThread::State> state;
};

// A thread nobody joined by the end of the program is left to the system
// rather than ending the program with an error.
struct Slots : std::vector<Slot> {
  ~Slots() {
    for (Slot& s : *this)
      if (s.thread.joinable()) s.thread.detach();
  }
};

std::mutex g_slotsMutex;
Slots g_slots;
std::atomic<int> g_executing{0};
static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

WorkerThread::WorkerThread() : state_(std::make_shared<State>()) {}

WorkerThread::~WorkerThread() {
  if (started_ && !freeOnTerminate_) WaitFor();
}

void WorkerThread::Start() {
  if (started_) throw std::logic_error("worker thread started twice");
  started_ = true;
  app_ = Application::Current();
  std::shared_ptr<State> st = state_;
  Application* app = app_;
  std::lock_guard<std::mutex> lk(g_slotsMutex);
  g_slots.push_back({platform::StartThread([this, st, app] {
                       Body();  // the object may be gone after this
                       {
                         std::lock_guard<std::mutex> end(st->m);
                         st->ended = true;
                       }
                       st->endSignal.NotifyAll();
                       st->threadDone.store(true);
                       // A loop waiting for events looks again. The application
                       // joins this thread before it goes away.
                       if (app) app->Post(nullptr);
                     }),
                     st});
}

void WorkerThread::Body() {
  g_executing.fetch_add(1);
  try {
    Execute();
  } catch (...) {
    LogCaughtError("a worker thread", "kept for its termination handler");
    fatal_ = std::current_exception();
  }
  g_executing.fetch_sub(1);
  if (onTerminate_) Synchronize([this] { onTerminate_(this); });
  if (freeOnTerminate_) delete this;
}

void WorkerThread::Synchronize(const std::function<void()>& fn) {
  if (app_)
    app_->Synchronize(fn);
  else
    fn();  // no message loop to bring it to
}

void WorkerThread::WaitFor() {
  if (!started_) return;
  if (freeOnTerminate_) throw std::logic_error("waiting for a thread that frees itself");
  State& st = *state_;
  auto ended = [&] {
    std::lock_guard<std::mutex> lk(st.m);
    return st.ended;
  };
  if (app_ && app_->IsMainThread()) {
    // The termination handler needs the main thread: keep running messages.
    for (;;) {
      app_->ProcessMessages();
      if (ended()) break;
      app_->Queue().Wait(-1);
    }
  } else {
    std::unique_lock<std::mutex> lk(st.m);
    st.endSignal.WaitUntil(
        lk, [&] { return st.ended; }, -1);
  }
}

int WorkerThread::LiveCount() {
  std::lock_guard<std::mutex> lk(g_slotsMutex);
  int live = 0;
  for (const Slot& s : g_slots)
    if (!s.state->threadDone.load()) ++live;
  return live;
}

int WorkerThread::ExecutingCount() {
  return g_executing.load();
}

int WorkerThread::ReapFinished() {
  std::vector<std::thread> finished;
  int live = 0;
  {
    std::lock_guard<std::mutex> lk(g_slotsMutex);
    for (auto it = g_slots.begin(); it != g_slots.end();) {
      if (it->state->threadDone.load()) {
        finished.push_back(std::move(it->thread));
        it = g_slots.erase(it);
      } else {
        ++live;
        ++it;
      }
    }
  }
  for (std::thread& t : finished) t.join();
  return live;
}

}  // namespace tarvo::toolkit
