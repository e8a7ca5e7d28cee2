#include "toolkit/CaughtError.h"

#include <exception>

#include "platform/SystemLog.h"

namespace tarvo::toolkit {

std::string CaughtErrorText() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {  // the caller's line says where it was caught
    return "an error of unknown type";
  }
}

void LogCaughtError(std::string_view where, std::string_view then) noexcept {
  try {
    std::string line = "error caught in ";
    line += where;
    line += ": ";
    line += CaughtErrorText();
    line += "; ";
    line += then;
    platform::WriteSystemLog(platform::LogSeverity::kError, line);
  } catch (...) {
    // The line could not be made or written; nothing is left to say it with,
    // and the caller's own handling must go on (some run where nothing may
    // escape, such as a window procedure).
  }
}

}  // namespace tarvo::toolkit
