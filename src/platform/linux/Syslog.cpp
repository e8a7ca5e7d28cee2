#include "platform/linux/Syslog.h"

#include <syslog.h>

#include "platform/Context.h"

namespace tarvo::platform {

Syslog::Syslog() {
  openlog("tarvo", LOG_PID, LOG_USER);
}

Syslog::~Syslog() {
  closelog();
}

void Syslog::Write(LogSeverity severity, const std::string& line) {
  syslog(severity == LogSeverity::kError ? LOG_ERR : LOG_NOTICE, "%s", line.c_str());
}

void UseSystemLog(Context& context) {
  // Lives to the end of the process: a worker may still log while the
  // program ends.
  static Syslog log;
  context.SetSystemLogBackend(&log);
}

}  // namespace tarvo::platform
