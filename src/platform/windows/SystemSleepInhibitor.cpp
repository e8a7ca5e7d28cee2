// The hold on the machine's own sleep and shutdown, over the system's own
// functions. Linked only into the real program, never into a test.
#include "platform/Context.h"
#include "platform/windows/ExecutionStateInhibitor.h"
#include "platform/windows/WindowsPower.h"

namespace tarvo::platform {

namespace {

// Looked up at run time: Windows before Vista has neither.
template <class Function>
Function User32Function(const char* name) {
  HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  return user32
             ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(user32, name)))
             : nullptr;
}

}  // namespace

const win32::ExecutionStateApi& win32::SystemExecutionStateApi() {
  static const ExecutionStateApi api = {
      ::SetThreadExecutionState,
      User32Function<BOOL(WINAPI*)(HWND, LPCWSTR)>("ShutdownBlockReasonCreate"),
      User32Function<BOOL(WINAPI*)(HWND)>("ShutdownBlockReasonDestroy"),
      ::SetPropW,
      ::RemovePropW,
      ::GetLastError,
      win32::ThreadMainWindow,
  };
  return api;
}

void UseSystemSleepInhibitor(Context& context) {
  static win32::ExecutionStateInhibitor inhibitor(win32::SystemExecutionStateApi());
  context.SetSleepInhibitor(&inhibitor);
}

}  // namespace tarvo::platform
