/*
 * Builds the table of real shutdown functions once and installs a single TokenPower over it as the
 * context's restart. Both are statics, so they outlive the context's pointer to them.
 */
#include "platform/windows/WindowsPower.h"

#include "platform/Context.h"
#include "platform/System.h"
#include "platform/windows/TokenPower.h"

namespace tarvo::platform {

const win32::ShutdownApi& win32::SystemShutdownApi() {
  static const ShutdownApi api = {
      ::GetCurrentProcess, ::OpenProcessToken, ::LookupPrivilegeValueA, ::AdjustTokenPrivileges,
      ::GetLastError,      ::ExitWindowsEx,    ::CloseHandle,
  };
  return api;
}

void UseSystemPower(Context& context) {
  static win32::TokenPower power(win32::SystemShutdownApi());
  context.SetPowerBackend(&power);
}

}  // namespace tarvo::platform
