#include "toolkit/EndSignalHold.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ConsoleClose.h"
#include "platform/OutcomeNotice.h"
#include "toolkit/WorkerThread.h"

namespace tarvo::toolkit {

namespace {

using SignalHandler = void (*)(int);

// The requests to end the program that exist on this system. Windows has
// no SIGHUP or SIGQUIT; its Ctrl-Break is SIGBREAK, the closing of its
// console is handled by platform/ConsoleClose.h.
constexpr int kEndSignals[] = {
    SIGINT,   SIGTERM,
#if defined(SIGHUP)
    SIGHUP,
#endif
#if defined(SIGQUIT)
    SIGQUIT,
#endif
#if defined(SIGBREAK)
    SIGBREAK,
#endif
};
constexpr int kCount = static_cast<int>(sizeof kEndSignals / sizeof kEndSignals[0]);

// The kept request: 0 none, a signal, or kTaken once the program took one.
constexpr int kTaken = -1;
std::atomic<int> g_request{0};
std::atomic<EndSignalHold::Query> g_query{nullptr};
bool g_installed[kCount];

static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<EndSignalHold::Query>::is_always_lock_free);

void OnEndSignal(int sig) {
  const int savedErrno = errno;
  if (EndSignalHold::MustWait()) {
    EndSignalHold::Keep(sig);
    std::signal(sig, OnEndSignal);  // some systems reset the handler on delivery
  } else {
    std::signal(sig, SIG_DFL);
    std::raise(sig);  // delivered when this handler returns
  }
  errno = savedErrno;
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
  g_request.store(0);
  g_query.store(nullptr);
  for (int i = 0; i < kCount; ++i) {
    g_installed[i] = Unclaimed(kEndSignals[i]);
    if (g_installed[i]) std::signal(kEndSignals[i], OnEndSignal);
  }
  platform::SetConsoleCloseHold(&EndSignalHold::MustWait, &EndSignalHold::Keep);
}

EndSignalHold::~EndSignalHold() {
  platform::SetConsoleCloseHold(nullptr, nullptr);
  g_query.store(nullptr);
  for (int i = 0; i < kCount; ++i)
    if (g_installed[i] && StillOurs(kEndSignals[i])) std::signal(kEndSignals[i], SIG_DFL);
}

void EndSignalHold::SetHold(Query query) {
  g_query.store(query);
}

bool EndSignalHold::MustWait() {
  const Query query = g_query.load();
  // WorkerThread::ExecutingCount is lock-free, so it may be read here.
  return query != nullptr ? query() : WorkerThread::ExecutingCount() > 0;
}

void EndSignalHold::Keep(int sig) {
  int none = 0;
  g_request.compare_exchange_strong(none, sig);
}

int EndSignalHold::Pending() {
  const int request = g_request.load();
  return request > 0 ? request : 0;
}

int EndSignalHold::Take() {
  const int request = g_request.exchange(kTaken);
  return request > 0 ? request : 0;
}

void EndSignalHold::CarryOutWhenFree() {
  const int sig = Pending();
  if (sig == 0 || MustWait()) return;
  EndBy(sig);
}

void EndSignalHold::EndBy(int sig) {
  // What the program did to the drives, where nobody else said it.
  const std::string notices = platform::OutcomeNotices();
  if (!notices.empty()) std::fputs(notices.c_str(), stderr);
  std::fflush(nullptr);  // what the program wrote to its files so far
  std::signal(sig, SIG_DFL);
  std::raise(sig);
  std::_Exit(128 + sig);  // a signal blocked on this thread still ends the program
}

}  // namespace tarvo::toolkit
