/*
 * Grants every hold and counts Take and Release calls under mutex_ for tests to query, then emits
 * the trace line outside the lock.
 */
#include "platform/simulated/RecordingSleepInhibitor.h"

#include "platform/Trace.h"

namespace tarvo::platform {

bool RecordingSleepInhibitor::Take(const std::string& why) {
  {
    std::lock_guard<std::mutex> lk(mutex_);
    ++takes_;
    why_ = why;
  }
  TraceLine("inhibit").Bool("held", true).Str("why", why).Emit();
  return true;
}

void RecordingSleepInhibitor::Release() {
  {
    std::lock_guard<std::mutex> lk(mutex_);
    ++releases_;
  }
  TraceLine("inhibit").Bool("held", false).Emit();
}

bool RecordingSleepInhibitor::Held() const {
  std::lock_guard<std::mutex> lk(mutex_);
  // Counts decide, not order: an unmatched Release still increments, so two Releases after one
  // Take leave Held false.
  return takes_ > releases_;
}

int RecordingSleepInhibitor::Takes() const {
  std::lock_guard<std::mutex> lk(mutex_);
  return takes_;
}

int RecordingSleepInhibitor::Releases() const {
  std::lock_guard<std::mutex> lk(mutex_);
  return releases_;
}

std::string RecordingSleepInhibitor::Why() const {
  std::lock_guard<std::mutex> lk(mutex_);
  return why_;
}

}  // namespace tarvo::platform
