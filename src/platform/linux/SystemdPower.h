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

class Context;

// Makes the real restart, which lives to the end of the process, the
// context's restart.
void UseSystemPower(Context& context);

}  // namespace tarvo::platform
