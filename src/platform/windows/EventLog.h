// The real system log on Windows: the Application event log, source "Tarvo"
// (RegisterEventSourceA, ReportEventA). Without a registered message file the
// event viewer shows the line as the event's inserted text. Linked only into
// the real program.
#pragma once

#include "platform/SystemLog.h"

namespace tarvo::platform {

class EventLog final : public SystemLogBackend {
 public:
  EventLog();
  ~EventLog() override;
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;
  void Write(LogSeverity severity, const std::string& line) override;

 private:
  void* source_;  // the event source handle, null when it could not be opened
};

class Context;

// Makes the real system log, which lives to the end of the process, the
// context's system log.
void UseSystemLog(Context& context);

}  // namespace tarvo::platform
