#include "platform/ConsoleClose.h"

#if defined(_WIN32)
#include <atomic>
#include <csignal>

#include "platform/windows/WindowsApi.h"
#endif

namespace tarvo::platform {

#if defined(_WIN32)
namespace {

std::atomic<ConsoleCloseQuery> g_mustWait{nullptr};
std::atomic<ConsoleCloseKeep> g_keep{nullptr};
bool g_installed = false;

// How long the program may take to report and end once the hold is over.
constexpr int kEndingPolls = 200;
constexpr DWORD kPollMs = 50;

// Runs on a thread the system starts for the event.
BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event != CTRL_CLOSE_EVENT) return FALSE;
  const ConsoleCloseQuery mustWait = g_mustWait.load();
  if (mustWait == nullptr || !mustWait()) return FALSE;
  if (const ConsoleCloseKeep keep = g_keep.load()) keep(SIGTERM);
  while (mustWait()) ::Sleep(kPollMs);
  // The program ends its run by itself now, reporting the outcome; the
  // process usually ends while this waits.
  for (int i = 0; i < kEndingPolls; ++i) ::Sleep(kPollMs);
  return FALSE;
}

}  // namespace

void SetConsoleCloseHold(ConsoleCloseQuery mustWait, ConsoleCloseKeep keep) {
  g_keep.store(keep);
  g_mustWait.store(mustWait);
  const bool wanted = mustWait != nullptr;
  if (wanted != g_installed && ::SetConsoleCtrlHandler(OnConsoleControl, wanted ? TRUE : FALSE))
    g_installed = wanted;
}
#else
void SetConsoleCloseHold(ConsoleCloseQuery, ConsoleCloseKeep) {}
#endif

}  // namespace tarvo::platform
