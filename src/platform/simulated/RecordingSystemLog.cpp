/*
 * Becomes the system log of the context in force at construction, storing each written line under
 * mutex_. Lines returns a copy.
 */
#include "platform/simulated/RecordingSystemLog.h"

#include "platform/Context.h"

namespace tarvo::platform {

RecordingSystemLog::RecordingSystemLog() : context_(CurrentContext()) {
  context_.SetSystemLogBackend(this);
}

RecordingSystemLog::~RecordingSystemLog() {
  // Clears the backend unconditionally, so the context holds no pointer to this log once it is
  // destroyed.
  context_.SetSystemLogBackend(nullptr);
}

void RecordingSystemLog::Write(LogSeverity severity, const std::string& line) {
  std::lock_guard<std::mutex> lk(mutex_);
  lines_.push_back({severity, line});
}

std::vector<RecordingSystemLog::Line> RecordingSystemLog::Lines() const {
  std::lock_guard<std::mutex> lk(mutex_);
  return lines_;
}

}  // namespace tarvo::platform
