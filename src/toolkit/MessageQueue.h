// Messages posted to the main thread from any thread, run in order by the
// message loop. Waiting works in real and in virtual time.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

#include "platform/Signal.h"

namespace tarvo::toolkit {

class MessageQueue {
 public:
  void Post(std::function<void()> message);
  // Takes the oldest message; false when there is none.
  bool Take(std::function<void()>& message);
  bool Empty() const;
  // Returns when a message is waiting or the clock reaches deadlineNs
  // (negative: no deadline).
  void Wait(std::int64_t deadlineNs);

 private:
  mutable std::mutex m_;
  platform::Signal posted_;
  std::deque<std::function<void()>> messages_;
};

}  // namespace tarvo::toolkit
