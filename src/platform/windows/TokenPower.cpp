#include "platform/windows/TokenPower.h"

namespace tarvo::platform::win32 {

static_assert(kExitLogoff == EWX_LOGOFF && kExitShutdown == EWX_SHUTDOWN &&
              kExitReboot == EWX_REBOOT && kExitForce == EWX_FORCE);
static_assert(kErrorNotAllAssigned == ERROR_NOT_ALL_ASSIGNED);
static_assert((TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY) == 0x28);

TokenPower::TokenPower(const ShutdownApi& api) : api_(api) {}

TokenPower::~TokenPower() {
  CloseToken();
}

void TokenPower::CloseToken() {
  if (token_) api_.closeHandle(token_);
  token_ = nullptr;
}

bool TokenPower::OpenProcessToken() {
  CloseToken();
  HANDLE token = nullptr;
  if (!api_.openProcessToken(api_.getCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY,
                             &token))
    return false;
  token_ = token;
  return true;
}

std::uint32_t TokenPower::EnableShutdownPrivilege() {
  if (!token_) return ERROR_INVALID_HANDLE;
  TOKEN_PRIVILEGES privileges = {};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  // A failed look-up leaves an empty identifier, which the adjustment refuses.
  api_.lookupPrivilegeValue(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid);
  api_.adjustTokenPrivileges(token_, FALSE, &privileges, 0, nullptr, nullptr);
  // The adjustment succeeds even when the privilege was not granted; only the
  // last-error value tells, so it is read before anything else can change it.
  const DWORD error = api_.getLastError();
  CloseToken();
  return error;
}

bool TokenPower::ExitSystem(std::uint32_t flags) {
  return api_.exitWindowsEx(flags, 0) != 0;
}

}  // namespace tarvo::platform::win32
