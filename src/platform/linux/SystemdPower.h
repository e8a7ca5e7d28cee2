// The real restart: asks the init system (systemd's logind through systemctl)
// for an immediate restart. Linked only into the real program.
#pragma once

#include "platform/System.h"

namespace tarvo::platform {

class SystemdPower final : public PowerBackend {
 public:
  bool OpenProcessToken() override;
  std::uint32_t EnableShutdownPrivilege() override;
  bool ExitSystem(std::uint32_t flags) override;
};

// Installs the real restart for the rest of the process.
void UseSystemPower();

}  // namespace tarvo::platform
