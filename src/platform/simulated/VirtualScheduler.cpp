/*
 * Runs the attached threads of a simulation one at a time by passing a baton. current_ names the
 * one slot allowed to run. A thread that sleeps, blocks or detaches clears it and calls
 * ScheduleLocked, which picks the next slot and wakes every waiter on cv_, so that only the chosen
 * one proceeds. All slot state and now_ are guarded by m_, and thread-locals tie each OS thread to
 * its scheduler and slot.
 */
#include "platform/simulated/VirtualScheduler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/Context.h"

namespace tarvo::platform {

namespace {
// Self matches both of these, so a thread attached to another scheduler finds no slot here.
thread_local const VirtualScheduler* t_owner = nullptr;
thread_local int t_id = -1;

[[noreturn]] void Fatal(const char* what) {
  std::fprintf(stderr, "virtual time: %s\n", what);
  std::fflush(stderr);
  std::abort();
}
}  // namespace

VirtualScheduler::VirtualScheduler(std::int64_t startNs)
    : context_(CurrentContext()), now_(startNs) {
  if (context_.Clock() != nullptr) Fatal("a scheduler already exists");
  context_.SetClock(this);
  std::lock_guard<std::mutex> lk(m_);
  int id = nextId_++;
  threads_.push_back({id, State::Running, -1, nullptr, false});
  current_ = id;
  t_owner = this;
  t_id = id;
}

VirtualScheduler::~VirtualScheduler() {
  if (context_.Clock() == this) context_.SetClock(nullptr);
  if (t_owner == this) {
    t_owner = nullptr;
    t_id = -1;
  }
}

VirtualScheduler* VirtualScheduler::Current() {
  return CurrentContext().Clock();
}

std::int64_t VirtualScheduler::Now() const {
  std::lock_guard<std::mutex> lk(m_);
  return now_;
}

// A linear search of threads_ done with m_ held. The pointer stays valid only until threads_
// changes.
VirtualScheduler::Thread* VirtualScheduler::Self() {
  if (t_owner != this) return nullptr;
  for (auto& t : threads_)
    if (t.id == t_id) return &t;
  return nullptr;
}

const VirtualScheduler::Thread* VirtualScheduler::Self() const {
  return const_cast<VirtualScheduler*>(this)->Self();
}

bool VirtualScheduler::IsAttached() const {
  std::lock_guard<std::mutex> lk(m_);
  return Self() != nullptr;
}

int VirtualScheduler::Reserve() {
  std::lock_guard<std::mutex> lk(m_);
  int id = nextId_++;
  threads_.push_back({id, State::Ready, -1, nullptr, false});
  return id;
}

void VirtualScheduler::Attach(int id) {
  std::unique_lock<std::mutex> lk(m_);
  t_owner = this;
  t_id = id;
  // When no thread holds the baton because the last runner detached, scheduling here lets the
  // reserved slot, which is Ready, be picked.
  if (current_ < 0) ScheduleLocked();
  WaitForBaton(lk, id);
}

void VirtualScheduler::Detach() {
  std::unique_lock<std::mutex> lk(m_);
  Thread* self = Self();
  if (!self) return;
  int id = self->id;
  threads_.erase(std::remove_if(threads_.begin(), threads_.end(),
                                [id](const Thread& t) { return t.id == id; }),
                 threads_.end());
  t_owner = nullptr;
  t_id = -1;
  if (current_ == id) {
    current_ = -1;
    if (!threads_.empty()) ScheduleLocked();
  }
}

void VirtualScheduler::Sleep(std::int64_t ns) {
  std::unique_lock<std::mutex> lk(m_);
  Thread* self = Self();
  if (!self) {
    // A thread outside the simulation only moves the clock.
    if (ns > 0) now_ += ns;
    return;
  }
  // A zero or negative sleep still yields. The slot is Sleeping, not Ready, so every Ready thread
  // runs first, and the clock stays put because wakeAt equals now_.
  if (ns < 0) ns = 0;
  self->state = State::Sleeping;
  self->wakeAt = now_ + ns;
  int id = self->id;
  current_ = -1;
  ScheduleLocked();
  WaitForBaton(lk, id);
}

bool VirtualScheduler::Block(const void* channel, std::int64_t deadlineNs) {
  std::unique_lock<std::mutex> lk(m_);
  Thread* self = Self();
  if (!self) Fatal("a thread outside the simulation blocked");
  // A deadline already reached times out at once without giving up the baton.
  if (deadlineNs >= 0 && deadlineNs <= now_) return false;
  self->state = State::Blocked;
  self->wakeAt = deadlineNs;
  self->channel = channel;
  self->timedOut = false;
  int id = self->id;
  current_ = -1;
  ScheduleLocked();
  WaitForBaton(lk, id);
  // Looked up again because Reserve or Detach may have reshaped threads_ while this thread waited,
  // which can leave the earlier pointer stale.
  Thread* me = Self();
  return !me->timedOut;
}

void VirtualScheduler::Wake(const void* channel) {
  std::lock_guard<std::mutex> lk(m_);
  for (auto& t : threads_)
    if (t.state == State::Blocked && t.channel == channel) {
      // Wake only marks threads Ready, and the caller keeps the baton until it sleeps, blocks or
      // detaches.
      t.state = State::Ready;
      t.wakeAt = -1;
      t.channel = nullptr;
    }
}

void VirtualScheduler::ScheduleLocked() {
  // 1. A ready thread, lowest id first (the main thread has id 0).
  Thread* pick = nullptr;
  for (auto& t : threads_)
    if (t.state == State::Ready && (!pick || t.id < pick->id)) pick = &t;
  // 2. Otherwise the earliest wake-up moves the clock.
  if (!pick) {
    for (auto& t : threads_) {
      bool timed = t.state == State::Sleeping || (t.state == State::Blocked && t.wakeAt >= 0);
      if (!timed) continue;
      if (!pick || t.wakeAt < pick->wakeAt || (t.wakeAt == pick->wakeAt && t.id < pick->id))
        pick = &t;
    }
    if (!pick) Fatal("every simulated thread is blocked for ever");
    // For example, with now_ at 100, one slot sleeping until 500 and one blocked with a deadline
    // of 300, the blocked one is picked. now_ jumps to 300 and its Block returns false. The clock
    // never moves backwards.
    if (pick->wakeAt > now_) now_ = pick->wakeAt;
    if (pick->state == State::Blocked) pick->timedOut = true;
  }
  pick->state = State::Running;
  pick->wakeAt = -1;
  pick->channel = nullptr;
  current_ = pick->id;
  cv_.notify_all();
}

void VirtualScheduler::WaitForBaton(std::unique_lock<std::mutex>& lk, int id) {
  cv_.wait(lk, [&] { return current_ == id; });
}

}  // namespace tarvo::platform
