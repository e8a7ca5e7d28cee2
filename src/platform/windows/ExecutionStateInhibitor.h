// Sleep and shutdown held off on Windows: SetThreadExecutionState with
// ES_CONTINUOUS | ES_SYSTEM_REQUIRED keeps the system from sleeping while the
// calling thread holds it, and, where the thread has a main window,
// ShutdownBlockReasonCreate gives that window the reason Windows shows when
// someone shuts down or logs off meanwhile (the window then refuses
// WM_QUERYENDSESSION, see kShutdownBlockedProperty). Release undoes both:
// ShutdownBlockReasonDestroy and SetThreadExecutionState(ES_CONTINUOUS).
//
// Windows keeps the execution state per thread and the block reason per
// window of the thread that made it: Take and Release run on the thread that
// runs the windows. What Windows refuses goes to the system log; the update
// goes on.
#pragma once

#include <mutex>
#include <string>

#include "platform/SleepInhibit.h"
#include "platform/windows/ExecutionStateApi.h"

namespace tarvo::platform::win32 {

// The calling thread's main window: its first visible top-level window that
// no other window owns (dialogs, tool tips and message-only windows are
// owned or hidden); null when the thread has none, as on the command line.
// This is how the hold finds the window without the front-end handing it
// over: the hold is taken on the thread that runs the windows.
HWND ThreadMainWindow();

class ExecutionStateInhibitor final : public SleepInhibitor {
 public:
  explicit ExecutionStateInhibitor(const ExecutionStateApi& api) : api_(api) {}

  // Nested holds share the first one; the last Release ends it.
  bool Take(const std::string& why) override;
  void Release() override;

 private:
  const ExecutionStateApi& api_;
  std::mutex mutex_;
  int depth_ = 0;
  bool awake_ = false;
  HWND window_ = nullptr;  // the window with the block reason
};

}  // namespace tarvo::platform::win32
