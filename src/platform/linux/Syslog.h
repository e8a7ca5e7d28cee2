// The real system log on Linux: syslog(3) with the identity "tarvo" and the
// process id, facility LOG_USER; the journal takes the lines in. Linked only
// into the real program.
#pragma once

#include "platform/SystemLog.h"

namespace tarvo::platform {

class Syslog final : public SystemLogBackend {
 public:
  Syslog();
  ~Syslog() override;
  void Write(LogSeverity severity, const std::string& line) override;
};

class Context;

// Makes the real system log, which lives to the end of the process, the
// context's system log.
void UseSystemLog(Context& context);

}  // namespace tarvo::platform
