// The real restart on Windows: the privileged restart over the system's own
// functions; and the hold on sleep and shutdown while firmware is written.
// Linked only into the real program.
#pragma once

#include "platform/windows/ExecutionStateApi.h"
#include "platform/windows/ShutdownApi.h"

namespace tarvo::platform {

namespace win32 {
// GetCurrentProcess, OpenProcessToken, LookupPrivilegeValueA,
// AdjustTokenPrivileges, GetLastError, ExitWindowsEx and CloseHandle.
const ShutdownApi& SystemShutdownApi();
// SetThreadExecutionState, ShutdownBlockReasonCreate and -Destroy (where
// Windows has them), SetPropW, RemovePropW, GetLastError, and the calling
// thread's main window found with EnumThreadWindows.
const ExecutionStateApi& SystemExecutionStateApi();
}  // namespace win32

class Context;

// Makes the real restart, which lives to the end of the process, the
// context's restart.
void UseSystemPower(Context& context);

// Makes the hold on the machine's sleep and shutdown, which lives to the end
// of the process, the context's inhibitor.
void UseSystemSleepInhibitor(Context& context);

}  // namespace tarvo::platform
