#include "platform/SystemLog.h"

#include <mutex>

namespace tarvo::platform {

namespace {
std::mutex g_mutex;
SystemLogBackend* g_backend = nullptr;
}  // namespace

void SetSystemLogBackend(SystemLogBackend* backend) {
  std::lock_guard<std::mutex> lk(g_mutex);
  g_backend = backend;
}

void WriteSystemLog(LogSeverity severity, const std::string& line) {
  // Held while writing: a backend is never uninstalled under a worker's line.
  std::lock_guard<std::mutex> lk(g_mutex);
  if (g_backend) g_backend->Write(severity, line);
}

}  // namespace tarvo::platform
