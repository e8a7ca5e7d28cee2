// The system's log: one line per event an administrator may need to trace
// later (which firmware went to which drive, and how it ended).
//
// Linux: syslog(3) with the identity "tarvo", which reaches the journal.
// Windows: the Application event log, source "Tarvo". The real backends are
// linked only into the real program (linux/Syslog.h, windows/EventLog.h),
// which sets one in its context (Context.h); without one every line is
// dropped, so that no test and no simulated run writes to the machine's log.
// Tests install a RecordingSystemLog.
#pragma once

#include <string>

namespace tarvo::platform {

enum class LogSeverity { kInfo, kError };

class SystemLogBackend {
 public:
  virtual ~SystemLogBackend() = default;
  // One line, without its line feed. Called from any thread.
  virtual void Write(LogSeverity severity, const std::string& line) = 0;
};

// Writes one line to the backend of the context in force, if any.
void WriteSystemLog(LogSeverity severity, const std::string& line);

}  // namespace tarvo::platform
