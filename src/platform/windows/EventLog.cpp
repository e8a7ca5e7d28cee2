/*
 * Writes each line to the Application event log as one inserted string, mapping kError to an error
 * event and everything else to information.
 */
#include "platform/windows/EventLog.h"

#include "platform/Context.h"
#include "platform/windows/WindowsApi.h"

namespace tarvo::platform {

namespace {
// One event id for every line; the text says what happened.
constexpr DWORD kEventId = 1;
}  // namespace

// If registration fails, source_ stays null and Write drops every line instead of failing.
EventLog::EventLog() : source_(::RegisterEventSourceA(nullptr, "Tarvo")) {}

EventLog::~EventLog() {
  if (source_) ::DeregisterEventSource(static_cast<HANDLE>(source_));
}

void EventLog::Write(LogSeverity severity, const std::string& line) {
  if (!source_) return;
  const char* strings[] = {line.c_str()};
  ::ReportEventA(static_cast<HANDLE>(source_),
                 severity == LogSeverity::kError ? EVENTLOG_ERROR_TYPE : EVENTLOG_INFORMATION_TYPE,
                 0, kEventId, nullptr, 1, 0, strings, nullptr);
}

void UseSystemLog(Context& context) {
  // Built on first use and shared by every later call.
  static EventLog log;
  context.SetSystemLogBackend(&log);
}

}  // namespace tarvo::platform
