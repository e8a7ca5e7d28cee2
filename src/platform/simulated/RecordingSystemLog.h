// The system log's test double: keeps every line in memory, in order, and
// is the system log of the context in force (Context.h) for its lifetime.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/SystemLog.h"

namespace tarvo::platform {

class Context;

class RecordingSystemLog final : public SystemLogBackend {
 public:
  struct Line {
    LogSeverity severity;
    std::string text;
  };

  RecordingSystemLog();
  ~RecordingSystemLog() override;
  RecordingSystemLog(const RecordingSystemLog&) = delete;
  RecordingSystemLog& operator=(const RecordingSystemLog&) = delete;

  void Write(LogSeverity severity, const std::string& line) override;
  std::vector<Line> Lines() const;

 private:
  Context& context_;
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
};

}  // namespace tarvo::platform
