#include "platform/linux/SystemdPower.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Context.h"

extern char** environ;

namespace tarvo::platform {

namespace {
// Runs a program by name from a fixed argument list: no shell, nothing from
// outside the program decides what runs.
bool RunProgram(const char* const argv[]) {
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
    return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}  // namespace

bool SystemdPower::OpenProcessToken() {
  return true;
}

std::uint32_t SystemdPower::EnableShutdownPrivilege() {
  // logind decides (root, or the user's polkit rights); the request itself
  // reports a refusal.
  return 0;
}

bool SystemdPower::ExitSystem(std::uint32_t flags) {
  const char* verb = nullptr;
  if (flags & kExitReboot)
    verb = "reboot";
  else if (flags & kExitShutdown)
    verb = "poweroff";
  else
    return false;  // logging off has no meaning for this program here
  const char* systemctl[] = {"systemctl", verb, nullptr};
  if (RunProgram(systemctl)) return true;
  const char* plain[] = {verb, nullptr};
  return RunProgram(plain);
}

void UseSystemPower(Context& context) {
  static SystemdPower power;
  context.SetPowerBackend(&power);
}

}  // namespace tarvo::platform
