/*
 * Counts nested holds under a mutex. Only the outermost Take asks Windows, through the injected
 * api table, to hold off sleep and to attach a shutdown block reason to the thread's main window.
 * Only the Release that brings the count back to zero undoes both. Refusals are logged, not
 * returned as failures beyond the sleep result.
 */
#include "platform/windows/ExecutionStateInhibitor.h"

#include "platform/SystemLog.h"

namespace tarvo::platform::win32 {

namespace {

// Measures the text with a first call, then converts into a buffer of that length; a failed
// measurement yields an empty string.
std::wstring Widen(const std::string& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

// Returning FALSE on the first visible, unowned window stops the enumeration there, so the first
// such window is kept.
BOOL CALLBACK PickMainWindow(HWND window, LPARAM found) {
  if (!::IsWindowVisible(window) || ::GetWindow(window, GW_OWNER) != nullptr) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

void LogNotHeld(const std::string& what, DWORD error) {
  WriteSystemLog(LogSeverity::kError, what + " while firmware is written: Windows refused (error " +
                                          std::to_string(error) + ")");
}

}  // namespace

HWND ThreadMainWindow() {
  HWND found = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), PickMainWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

bool ExecutionStateInhibitor::Take(const std::string& why) {
  std::lock_guard<std::mutex> lk(mutex_);
  // The count rises even when the first hold failed, so each Take still needs its own Release.
  if (depth_++ > 0) return awake_;
  awake_ = api_.setThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED) != 0;
  if (!awake_) LogNotHeld("sleep is not held off", api_.getLastError());
  HWND window = api_.threadMainWindow ? api_.threadMainWindow() : nullptr;
  if (window && api_.shutdownBlockReasonCreate) {
    if (api_.shutdownBlockReasonCreate(window, Widen(why).c_str())) {
      window_ = window;
      api_.setProp(window_, kShutdownBlockedProperty, reinterpret_cast<HANDLE>(1));
    } else {
      LogNotHeld("shutdown is not held off", api_.getLastError());
    }
  }
  return awake_;
}

void ExecutionStateInhibitor::Release() {
  std::lock_guard<std::mutex> lk(mutex_);
  // A Release without a matching Take leaves the count at zero instead of going negative.
  if (depth_ == 0 || --depth_ > 0) return;
  if (window_) {
    api_.removeProp(window_, kShutdownBlockedProperty);
    api_.shutdownBlockReasonDestroy(window_);
    window_ = nullptr;
  }
  if (awake_) api_.setThreadExecutionState(ES_CONTINUOUS);
  awake_ = false;
}

}  // namespace tarvo::platform::win32
