#include "system/OSInfo.h"

#include "platform/System.h"

namespace tarvo {

OSInfo::OSInfo() : isNT(0) {
  if (platform::GetPlatformId() == platform::kPlatformWin32NT) isNT = 1;
}

bool OSInfo::Restart(std::uint32_t flags) {
  platform::PowerBackend& power = platform::Power();
  if (isNT == 0) return power.ExitSystem(flags | platform::kExitForce);
  if (!power.OpenProcessToken()) return false;
  // Only the last-error value tells whether the privilege was really granted.
  if (power.EnableShutdownPrivilege() != 0) return false;
  return power.ExitSystem(flags | platform::kExitForce);
}

bool OSInfo::RebootSystem() { return Restart(platform::kExitReboot); }

}  // namespace tarvo
