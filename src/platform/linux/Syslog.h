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

// Installs the real system log for the rest of the process.
void UseSystemLog();

}  // namespace tarvo::platform
