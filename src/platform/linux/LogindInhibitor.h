// Sleep and shutdown held off on Linux: a block inhibitor from systemd-logind
// over the system bus (org.freedesktop.login1.Manager.Inhibit with what
// "sleep:shutdown:idle:handle-lid-switch", who "Tarvo", the reason, mode
// "block"). logind answers with a descriptor; the hold lasts while it is
// open, so Release closes it, and so does the end of the process, however it
// ends. `systemd-inhibit --list` shows the hold meanwhile.
//
// Where there is no system bus or no logind (a system without systemd, a
// container), or logind refuses, Take writes one line to the system log and
// returns false; the update goes on. The whole request is bounded in time.
#pragma once

#include <chrono>
#include <mutex>
#include <string>

#include "platform/SleepInhibit.h"

namespace tarvo::platform {

class LogindInhibitor final : public SleepInhibitor {
 public:
  static constexpr const char* kWhat = "sleep:shutdown:idle:handle-lid-switch";
  static constexpr const char* kWho = "Tarvo";
  static constexpr std::chrono::milliseconds kDefaultTimeout{5000};

  // `busAddress`: the bus to ask (tests bring their own); empty: the system
  // bus (dbus::SystemBusAddress).
  explicit LogindInhibitor(std::string busAddress = {},
                           std::chrono::milliseconds timeout = kDefaultTimeout);
  ~LogindInhibitor() override;
  LogindInhibitor(const LogindInhibitor&) = delete;
  LogindInhibitor& operator=(const LogindInhibitor&) = delete;

  // Nested holds share the first one's descriptor; the last Release closes it.
  bool Take(const std::string& why) override;
  void Release() override;

  // The descriptor that holds the inhibitor; -1 when none is held.
  int HeldDescriptor() const;

 private:
  const std::string busAddress_;
  const std::chrono::milliseconds timeout_;
  mutable std::mutex mutex_;
  int fd_ = -1;
  int depth_ = 0;
};

class Context;

// Makes the hold on the machine's own logind, which lives to the end of the
// process, the context's inhibitor.
void UseSystemSleepInhibitor(Context& context);

}  // namespace tarvo::platform
