/*
 * A first-in, first-out queue of callables under one mutex: Post appends a message and wakes
 * waiters, Take removes the oldest, and Wait blocks on the posted_ signal.
 */
#include "toolkit/MessageQueue.h"

namespace tarvo::toolkit {

void MessageQueue::Post(std::function<void()> message) {
  {
    std::lock_guard<std::mutex> lk(m_);
    messages_.push_back(std::move(message));
  }
  // The notify comes after the lock is released, so a woken waiter can take m_ at once.
  posted_.NotifyAll();
}

bool MessageQueue::Take(std::function<void()>& message) {
  std::lock_guard<std::mutex> lk(m_);
  if (messages_.empty()) return false;
  message = std::move(messages_.front());
  messages_.pop_front();
  return true;
}

bool MessageQueue::Empty() const {
  std::lock_guard<std::mutex> lk(m_);
  return messages_.empty();
}

void MessageQueue::Wait(std::int64_t deadlineNs) {
  std::unique_lock<std::mutex> lk(m_);
  posted_.WaitUntil(
      lk, [&] { return !messages_.empty(); }, deadlineNs);
}

}  // namespace tarvo::toolkit
