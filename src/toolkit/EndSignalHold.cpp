#include "toolkit/EndSignalHold.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "toolkit/WorkerThread.h"

namespace tarvo::toolkit {

namespace {

using SignalHandler = void (*)(int);

constexpr int kEndSignals[] = {SIGINT, SIGTERM};
constexpr int kCount = static_cast<int>(sizeof kEndSignals / sizeof kEndSignals[0]);

std::atomic<int> g_held{0};
bool g_installed[kCount];

static_assert(std::atomic<int>::is_always_lock_free);

[[noreturn]] void EndBy(int sig) {
  std::signal(sig, SIG_DFL);
  std::raise(sig);
  std::_Exit(128 + sig);  // a signal blocked on this thread still ends the program
}

void OnEndSignal(int sig) {
  // WorkerThread::ExecutingCount is lock-free, so it may be read here.
  if (WorkerThread::ExecutingCount() == 0) {
    std::signal(sig, SIG_DFL);
    std::raise(sig);  // delivered when this handler returns
    return;
  }
  int none = 0;
  g_held.compare_exchange_strong(none, sig);
  std::signal(sig, OnEndSignal);  // some systems reset the handler on delivery
}

// The plain handler the signal has now, read without changing it for good;
// SIG_ERR when it cannot be read or is an SA_SIGINFO one (never ours, never
// the default).
SignalHandler CurrentHandler(int sig) {
#if defined(_WIN32)
  const SignalHandler current = std::signal(sig, SIG_DFL);
  if (current != SIG_ERR) std::signal(sig, current);
  return current;
#else
  struct sigaction current {};
  if (::sigaction(sig, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0)
    return SIG_ERR;
  return current.sa_handler;
#endif
}

// True when the signal has its default action: ignored or handled by
// someone else (the terminal front-end), it stays theirs.
bool Unclaimed(int sig) {
  return CurrentHandler(sig) == SIG_DFL;
}

// A front-end may have taken the signal since.
bool StillOurs(int sig) {
  return CurrentHandler(sig) == OnEndSignal;
}

}  // namespace

EndSignalHold::EndSignalHold() {
  for (int i = 0; i < kCount; ++i) {
    g_installed[i] = Unclaimed(kEndSignals[i]);
    if (g_installed[i]) std::signal(kEndSignals[i], OnEndSignal);
  }
}

EndSignalHold::~EndSignalHold() {
  for (int i = 0; i < kCount; ++i)
    if (g_installed[i] && StillOurs(kEndSignals[i])) std::signal(kEndSignals[i], SIG_DFL);
}

void EndSignalHold::CarryOutWhenFree() {
  const int sig = g_held.load();
  if (sig == 0 || WorkerThread::ExecutingCount() > 0) return;
  std::fflush(nullptr);  // what the program wrote to its files so far
  EndBy(sig);
}

}  // namespace tarvo::toolkit
