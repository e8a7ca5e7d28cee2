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

// Installs the real restart for the rest of the process.
void UseSystemPower();

}  // namespace tarvo::platform
