/*
 * Forwards each line to the context in force, which drops it when no backend is set.
 */
#include "platform/SystemLog.h"

#include "platform/Context.h"

namespace tarvo::platform {

void WriteSystemLog(LogSeverity severity, const std::string& line) {
  CurrentContext().WriteSystemLog(severity, line);
}

}  // namespace tarvo::platform
