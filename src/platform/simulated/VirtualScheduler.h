// Deterministic virtual time for simulated runs.
//
// While a scheduler exists, every thread attached to it runs one at a time:
// the thread holding the baton runs until it sleeps, blocks or ends, and then
// the next thread is chosen by a fixed rule. Time only moves when every
// attached thread is asleep or blocked, and then jumps to the earliest wake-up.
// The outcome of a simulated run (commands, timer ticks, transcripts) is
// therefore the same on every run and every machine.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace tarvo::platform {

class Context;

class VirtualScheduler {
 public:
  // The constructing thread is attached and holds the baton. Becomes the clock
  // of the context in force (Context.h) until its end; a context has at most
  // one scheduler.
  explicit VirtualScheduler(std::int64_t startNs = 0);
  ~VirtualScheduler();
  VirtualScheduler(const VirtualScheduler&) = delete;
  VirtualScheduler& operator=(const VirtualScheduler&) = delete;

  // The clock of the context in force; nullptr: real time.
  static VirtualScheduler* Current();

  std::int64_t Now() const;

  // The creating thread reserves a slot for a thread it is about to start, so
  // that the new thread counts as ready even before it first runs; the new
  // thread then calls Attach with that id and waits until it is scheduled.
  int Reserve();
  void Attach(int reservedId);
  // The calling thread leaves and hands the baton on.
  void Detach();
  bool IsAttached() const;

  // Advances the calling thread's notion of time by ns.
  void Sleep(std::int64_t ns);

  // Blocks the calling thread until Wake(channel) or until the clock reaches
  // deadlineNs (negative: no deadline). Returns false on time-out. Wake-ups may
  // be spurious: callers re-check their condition.
  bool Block(const void* channel, std::int64_t deadlineNs);
  void Wake(const void* channel);

 private:
  enum class State { Ready, Running, Sleeping, Blocked };
  struct Thread {
    int id;
    State state;
    std::int64_t wakeAt;  // Sleeping/Blocked with deadline; -1 none
    const void* channel;
    bool timedOut;
  };
  Thread* Self();
  const Thread* Self() const;
  void ScheduleLocked();  // picks the next thread; m_ held
  void WaitForBaton(std::unique_lock<std::mutex>& lk, int id);

  Context& context_;  // the one this scheduler is the clock of
  mutable std::mutex m_;
  std::condition_variable cv_;
  std::int64_t now_;
  int nextId_ = 0;
  int current_ = -1;
  std::vector<Thread> threads_;
};

}  // namespace tarvo::platform
