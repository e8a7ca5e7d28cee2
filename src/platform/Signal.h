// A condition to wait on that works in real and in virtual time.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "platform/Clock.h"
#include "platform/simulated/VirtualScheduler.h"

namespace tarvo::platform {

class Signal {
 public:
  // The caller holds lk. Waits until pred() holds or the clock (NowNs) reaches
  // deadlineNs (negative: no deadline). Returns pred() at the end.
  template <class Pred>
  bool WaitUntil(std::unique_lock<std::mutex>& lk, Pred pred, std::int64_t deadlineNs) {
    while (!pred()) {
      VirtualScheduler* s = VirtualScheduler::Current();
      if (s && s->IsAttached()) {
        // Only the baton holder runs, so no wake-up can slip in between.
        lk.unlock();
        bool woken = s->Block(this, deadlineNs);
        lk.lock();
        if (!woken) return pred();
        continue;
      }
      if (deadlineNs < 0) {
        cv_.wait(lk);
      } else {
        std::int64_t left = deadlineNs - NowNs();
        if (left <= 0) return pred();
        cv_.wait_for(lk, std::chrono::nanoseconds(left));
      }
    }
    return true;
  }

  void NotifyAll() {
    if (VirtualScheduler* s = VirtualScheduler::Current()) s->Wake(this);
    cv_.notify_all();
  }

 private:
  std::condition_variable cv_;
};

}  // namespace tarvo::platform
