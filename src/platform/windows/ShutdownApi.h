// The Windows functions of the privileged restart, as a table: the real ones
// are linked only into the real program (real/), a test brings its own.
#pragma once

#include "platform/windows/WindowsApi.h"

namespace tarvo::platform::win32 {

// Each entry has the type of the system function it stands for.
struct ShutdownApi {
  decltype(&::GetCurrentProcess) getCurrentProcess;
  decltype(&::OpenProcessToken) openProcessToken;
  decltype(&::LookupPrivilegeValueA) lookupPrivilegeValue;
  decltype(&::AdjustTokenPrivileges) adjustTokenPrivileges;
  decltype(&::GetLastError) getLastError;
  decltype(&::ExitWindowsEx) exitWindowsEx;
  decltype(&::CloseHandle) closeHandle;
};

}  // namespace tarvo::platform::win32
