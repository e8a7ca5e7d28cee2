// The real restart on Windows: the privileged restart over the system's own
// functions. Linked only into the real program.
#pragma once

#include "platform/windows/ShutdownApi.h"

namespace tarvo::platform {

namespace win32 {
// GetCurrentProcess, OpenProcessToken, LookupPrivilegeValueA,
// AdjustTokenPrivileges, GetLastError, ExitWindowsEx and CloseHandle.
const ShutdownApi& SystemShutdownApi();
}  // namespace win32

class Context;

// Makes the real restart, which lives to the end of the process, the
// context's restart.
void UseSystemPower(Context& context);

}  // namespace tarvo::platform
