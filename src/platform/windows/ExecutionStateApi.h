// The Windows functions that keep the system awake and hold off shutdown, as
// a table: the real ones are linked only into the real program
// (SystemSleepInhibitor.cpp), a test brings its own.
#pragma once

#include "platform/windows/WindowsApi.h"

namespace tarvo::platform::win32 {

// The window property that marks a window whose shutdown block reason is set:
// the window answers WM_QUERYENDSESSION with FALSE while it has it, so that
// Windows shows the reason instead of ending the session.
inline constexpr wchar_t kShutdownBlockedProperty[] = L"Tarvo.ShutdownBlocked";

struct ExecutionStateApi {
  decltype(&::SetThreadExecutionState) setThreadExecutionState;
  // Null on a Windows without them (before Vista).
  BOOL(WINAPI* shutdownBlockReasonCreate)(HWND window, LPCWSTR reason);
  BOOL(WINAPI* shutdownBlockReasonDestroy)(HWND window);
  decltype(&::SetPropW) setProp;
  decltype(&::RemovePropW) removeProp;
  decltype(&::GetLastError) getLastError;
  // The calling thread's main window: its visible top-level window that no
  // other window owns; null when it has none (the command line).
  HWND (*threadMainWindow)();
};

}  // namespace tarvo::platform::win32
