/*
 * Takes and releases a logind block inhibitor, with a count so that nested callers share one
 * descriptor. The first Take opens a bus connection and calls Inhibit with four string arguments.
 * It keeps the descriptor named by the reply's 'h' argument and closes every other descriptor that
 * came with the reply. Each failed attempt is logged, as info when there is no bus or no logind
 * and as an error otherwise. mutex_ guards all of this state.
 */
#include "platform/linux/LogindInhibitor.h"

#include <unistd.h>

#include <optional>
#include <vector>

#include "platform/SystemLog.h"
#include "platform/linux/DBusConnection.h"

namespace tarvo::platform {

namespace {

// Error names that mean nobody on the bus answers for logind.
bool NoLogind(const std::string& errorName) {
  return errorName == "org.freedesktop.DBus.Error.ServiceUnknown" ||
         errorName == "org.freedesktop.DBus.Error.NameHasNoOwner";
}

void LogNotHeld(LogSeverity severity, const std::string& why) {
  WriteSystemLog(severity, "sleep and shutdown are not held off while firmware is written: " + why);
}

}  // namespace

LogindInhibitor::LogindInhibitor(std::string busAddress, std::chrono::milliseconds timeout)
    : busAddress_(std::move(busAddress)), timeout_(timeout) {}

LogindInhibitor::~LogindInhibitor() {
  if (fd_ >= 0) ::close(fd_);
}

bool LogindInhibitor::Take(const std::string& why) {
  std::lock_guard<std::mutex> lk(mutex_);
  // depth_ grows even when a Take fails, so every Take needs a matching Release. A nested Take
  // reports whether the first one got a descriptor, without asking logind again.
  if (depth_++ > 0) return fd_ >= 0;

  dbus::Connection bus;
  if (!bus.Open(busAddress_.empty() ? dbus::SystemBusAddress() : busAddress_, timeout_)) {
    LogNotHeld(LogSeverity::kInfo, "the system bus could not be reached (" + bus.Error() + ")");
    return false;
  }
  std::optional<dbus::Reply> reply = bus.Call({"org.freedesktop.login1",
                                               "/org/freedesktop/login1",
                                               "org.freedesktop.login1.Manager",
                                               "Inhibit",
                                               {kWhat, kWho, why, "block"}});
  if (!reply) {
    LogNotHeld(LogSeverity::kError, "logind did not answer (" + bus.Error() + ")");
    return false;
  }
  const dbus::Message& m = reply->message;
  const std::optional<std::uint32_t> index = dbus::FirstUnixFd(m);
  // The index must name one of the received descriptors. Its entry is set to -1 so that the loop
  // below does not close the descriptor being kept.
  if (m.type == dbus::MessageType::kMethodReturn && index && *index < reply->fds.size()) {
    fd_ = reply->fds[*index];
    reply->fds[*index] = -1;
  }
  for (int fd : reply->fds)
    if (fd >= 0) ::close(fd);
  if (fd_ >= 0) return true;

  if (m.type != dbus::MessageType::kError) {
    LogNotHeld(LogSeverity::kError, "logind's answer carried no descriptor");
  } else {
    // The first string of an error reply is appended to the error name when it is present.
    const std::string text = dbus::FirstString(m).value_or("");
    const std::string detail = m.errorName + (text.empty() ? "" : ": " + text);
    if (NoLogind(m.errorName))
      LogNotHeld(LogSeverity::kInfo, "no logind on the system bus (" + detail + ")");
    else
      LogNotHeld(LogSeverity::kError, "logind refused (" + detail + ")");
  }
  return false;
}

void LogindInhibitor::Release() {
  std::lock_guard<std::mutex> lk(mutex_);
  // A Release with no outstanding Take is ignored rather than driving depth_ negative.
  if (depth_ == 0 || --depth_ > 0) return;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int LogindInhibitor::HeldDescriptor() const {
  std::lock_guard<std::mutex> lk(mutex_);
  return fd_;
}

}  // namespace tarvo::platform
