/*
 * Switches the process's controlling terminal to raw input and the alternate screen, reads its
 * input, and puts it back on every way out. The session object and the signal handlers share
 * file-scope globals: the descriptor, the saved and raw settings, the active flag, a non-blocking
 * wake pipe and a redraw flag. The constructor opens the terminal and the pipe; Enter saves the
 * settings and installs the handlers and process hooks before switching; Leave or the destructor
 * undoes it. Restore does its work at most once per Enter because it exchanges the active flag, so
 * a handler and the normal path never both write the leave sequence.
 */
#include "toolkit/terminal/TerminalSession.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "toolkit/EndSignalHold.h"

namespace tarvo::toolkit::terminal {

namespace {

// Alternate screen (saving the cursor), cursor hidden, automatic margins off.
constexpr char kEnterSequence[] = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[0m\x1b[H\x1b[2J";
// CAN first: it abandons an escape sequence that a write cut off halfway.
constexpr char kLeaveSequence[] = "\x18\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";

// Each of these either ends the process at once or, while EndSignalHold says to wait, is kept and
// the loop woken.
constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// For these the handler restores the terminal and hands the signal back to the disposition that
// was there before.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Everything the signal handlers touch.
int g_fd = -1;
// The settings found at Enter, which Restore writes back.
struct termios g_saved;
// The raw settings, kept so OnContinue can apply them again when the process resumes.
struct termios g_raw;
// True from Enter until the first Restore; exchanged, so only the caller that finds it true writes
// the leave sequence.
std::atomic<bool> g_active{false};
// Read end polled by Wait, write end written by Poke; made by the first session and reused by
// later ones.
int g_wake[2] = {-1, -1};
// Set by the resize and continue handlers, cleared by TakeRedraw.
std::atomic<bool> g_redraw{false};
// The dispositions Install replaced, by signal number, for OnCrash and UninstallHandlers to put
// back.
struct sigaction g_previous[NSIG];
// Marks which entries of g_previous hold a replaced disposition; UninstallHandlers restores only
// those.
bool g_installed[NSIG];
// Called by OnTerminate after the terminal is restored.
std::terminate_handler g_previousTerminate = nullptr;
// An atexit registration cannot be undone, so both process hooks are set once, however many times
// Enter runs.
bool g_processHooks = false;

// The handlers may only touch lock-free atomics; the build stops where these are not.
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

// Loops over partial writes and retries after EINTR; any other error drops the rest. It uses only
// write, so the handlers can call it.
void WriteAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;  // a terminal that is gone takes nothing more
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

// Called from Leave, the handlers, atexit and terminate; does nothing once the session is
// inactive. The leave sequence goes out before the saved settings come back.
void Restore() {
  if (!g_active.exchange(false)) return;
  WriteAll(g_fd, kLeaveSequence, sizeof kLeaveSequence - 1);
  ::tcsetattr(g_fd, TCSANOW, &g_saved);
}

// One byte in the pipe makes the poll in Wait return. The pipe is non-blocking, so when it is full
// the write fails at once instead of blocking a handler, and the bytes already there still wake
// the loop.
void Poke() {
  if (g_wake[1] < 0) return;
  const char b = 1;
  const ssize_t r = ::write(g_wake[1], &b, 1);  // a full pipe already wakes the loop
  (void)r;
}

// Records the request for the owner to act on later and wakes the loop so it sees it.
void KeepEndRequest(int sig) {
  EndSignalHold::Keep(sig);
  Poke();
}

// errno is saved and put back because the interrupted code may be about to read it.
void OnEndSignal(int sig) {
  const int savedErrno = errno;
  if (EndSignalHold::MustWait()) {
    KeepEndRequest(sig);
  } else {
    // Not held: restore, go back to the default action and raise again, so the process ends by the
    // signal as if it had no handler.
    Restore();
    ::signal(sig, SIG_DFL);
    ::raise(sig);  // delivered when this handler returns
  }
  errno = savedErrno;
}

// Restores, then reinstalls the previous disposition. A fault raised by the CPU has si_code above
// zero and repeats on return, now reaching that disposition; a signal sent by kill or raise has
// si_code zero or below and would not repeat, so it is raised again.
void OnCrash(int sig, siginfo_t* info, void*) {
  Restore();
  ::sigaction(sig, &g_previous[sig], nullptr);
  // A fault happens again when the handler returns, now for the previous
  // handler; a signal that was sent is sent again.
  if (info == nullptr || info->si_code <= 0) ::raise(sig);
}

// Only sets the flag and wakes the loop; the loop reads the new size and redraws.
void OnResize(int) {
  const int savedErrno = errno;
  g_redraw.store(true);
  Poke();
  errno = savedErrno;
}

// After a stop and continue, applies the raw settings and the enter sequence again if the session
// is still active, and asks for a full redraw.
void OnContinue(int) {
  const int savedErrno = errno;
  if (g_active.load()) {
    ::tcsetattr(g_fd, TCSANOW, &g_raw);
    WriteAll(g_fd, kEnterSequence, sizeof kEnterSequence - 1);
  }
  g_redraw.store(true);
  Poke();
  errno = savedErrno;
}

// Registered with atexit for an exit that skips the destructors.
void RestoreAtExit() {
  Restore();
}

// Restores first so the previous handler's message lands on the normal screen; abort covers a
// previous handler that returns, or none at all.
[[noreturn]] void OnTerminate() {
  Restore();
  if (g_previousTerminate) g_previousTerminate();
  std::abort();
}

// SA_RESTART resumes interrupted system calls instead of failing them with EINTR. Only a
// successful sigaction marks the signal for UninstallHandlers.
void Install(int sig, void (*handler)(int)) {
  struct sigaction sa = {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  if (::sigaction(sig, &sa, &g_previous[sig]) == 0) g_installed[sig] = true;
}

// As Install, with SA_SIGINFO so that OnCrash receives si_code.
void InstallInfo(int sig, void (*handler)(int, siginfo_t*, void*)) {
  struct sigaction sa = {};
  sa.sa_sigaction = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_SIGINFO | SA_RESTART;
  if (::sigaction(sig, &sa, &g_previous[sig]) == 0) g_installed[sig] = true;
}

// SIGWINCH and SIGCONT are installed whatever their current disposition; only the end signals
// respect an inherited SIG_IGN.
void InstallHandlers() {
  for (int sig : kEndSignals) {
    // A signal the program was started to ignore (nohup) stays ignored.
    struct sigaction current = {};
    ::sigaction(sig, nullptr, &current);
    if (current.sa_handler == SIG_IGN) continue;
    Install(sig, OnEndSignal);
  }
  for (int sig : kCrashSignals) InstallInfo(sig, OnCrash);
  Install(SIGWINCH, OnResize);
  Install(SIGCONT, OnContinue);
}

// Puts back each replaced disposition and clears its mark, so a later Enter saves them afresh.
void UninstallHandlers() {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (!g_installed[sig]) continue;
    ::sigaction(sig, &g_previous[sig], nullptr);
    g_installed[sig] = false;
  }
}

// Null gives an empty string; the cast to unsigned char keeps tolower defined for bytes above 127.
std::string Lower(const char* s) {
  std::string out = s ? s : "";
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Any non-empty NO_COLOR turns colour off. A TERM that starts with vt, contains -mono or ends in
// -m counts as monochrome. So vt100 gives none, and xterm-256color gives sixteen.
ColourMode ColoursFromEnvironment() {
  const char* noColour = std::getenv("NO_COLOR");
  if (noColour && *noColour) return ColourMode::kNone;
  const std::string term = Lower(std::getenv("TERM"));
  if (term.starts_with("vt") || term.find("-mono") != std::string::npos || term.ends_with("-m"))
    return ColourMode::kNone;
  return ColourMode::kSixteen;
}

// The character set the C library would take for LC_CTYPE.
bool UnicodeFromEnvironment() {
  // The first variable that is set and non-empty decides, as the C library ranks them. With LC_ALL
  // unset, LC_CTYPE=C and LANG=en_US.UTF-8 the answer is false, because LC_CTYPE comes first.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(name);
    if (!v || !*v) continue;
    const std::string value = Lower(v);
    return value.find("utf-8") != std::string::npos || value.find("utf8") != std::string::npos;
  }
  // No locale variable set: the C locale, which is not UTF-8.
  return false;
}

}  // namespace

// Makes the same checks as the constructor, but answers instead of throwing.
bool TerminalSession::Available() {
  const std::string term = Lower(std::getenv("TERM"));
  if (term.empty() || term == "dumb") return false;
  // O_NOCTTY keeps the open from making this the controlling terminal; O_CLOEXEC keeps it out of
  // child programs.
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool tty = ::isatty(fd) == 1;
  ::close(fd);
  return tty;
}

TerminalSession::TerminalSession()
    : colours_(ColoursFromEnvironment()), unicode_(UnicodeFromEnvironment()) {
  // g_fd is shared with the handlers, so only one session may hold it.
  if (g_fd >= 0) throw std::logic_error("a second terminal session");
  const std::string term = Lower(std::getenv("TERM"));
  if (term.empty() || term == "dumb")
    throw std::runtime_error("the terminal cannot place the cursor (TERM is \"" + term + "\")");
  fd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) throw std::runtime_error("no terminal to draw on (/dev/tty)");
  // The pipe is made only once; if that fails the terminal is closed again, since a throwing
  // constructor runs no destructor.
  if (g_wake[0] < 0 && ::pipe2(g_wake, O_NONBLOCK | O_CLOEXEC) != 0) {
    ::close(fd_);
    throw std::runtime_error("no wake-up pipe for the terminal");
  }
  // Published last, once nothing can throw any more.
  g_fd = fd_;
}

// Leave first, so the terminal is restored before its descriptor closes.
TerminalSession::~TerminalSession() {
  Leave();
  ::close(fd_);
  g_fd = -1;
}

// Does nothing while already active, so the settings saved the first time are not overwritten with
// raw ones.
void TerminalSession::Enter() {
  if (g_active.load()) return;
  if (::tcgetattr(fd_, &g_saved) != 0) throw std::runtime_error("the terminal has no settings");
  g_raw = g_saved;
  // Bytes arrive as typed: no flow control, no CR or NL translation and no eighth-bit stripping;
  // and no line editing, echo or extended processing.
  g_raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  g_raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  g_raw.c_lflag |= ISIG;  // Ctrl-C stays a signal, so it works while the loop is busy
  // A read returns as soon as one byte is there, with no timer.
  g_raw.c_cc[VMIN] = 1;
  g_raw.c_cc[VTIME] = 0;
  g_raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  g_raw.c_cc[VSUSP] = _POSIX_VDISABLE;
  if (!g_processHooks) {
    std::atexit(RestoreAtExit);
    g_previousTerminate = std::set_terminate(OnTerminate);
    g_processHooks = true;
  }
  // Handlers go in and the flag is set before the terminal changes, so a signal arriving in
  // between still finds something to restore.
  InstallHandlers();
  g_active.store(true);
  ::tcsetattr(fd_, TCSANOW, &g_raw);
  WriteAll(fd_, kEnterSequence, sizeof kEnterSequence - 1);
}

void TerminalSession::Leave() {
  Restore();
  UninstallHandlers();
}

bool TerminalSession::Entered() const {
  return g_active.load();
}

// Falls back to 80 x 24 when the ioctl fails or reports zero columns or rows.
Size TerminalSession::CellSize() const {
  struct winsize ws = {};
  if (::ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0)
    return {ws.ws_col, ws.ws_row};
  return {80, 24};
}

void TerminalSession::Write(std::string_view bytes) {
  WriteAll(fd_, bytes.data(), bytes.size());
}

// After a hang-up the terminal's entry gets descriptor -1, which poll skips, so only the pipe is
// watched.
std::string TerminalSession::Wait(int timeoutMs) {
  struct pollfd fds[2] = {{g_wake[0], POLLIN, 0}, {hungUp_ ? -1 : fd_, POLLIN, 0}};
  std::string input;
  const int n = ::poll(fds, 2, timeoutMs);
  // A timeout or an interrupted poll returns no bytes; the caller checks its flags and waits
  // again.
  if (n <= 0) return input;  // time is up, or a signal came
  // Draining lets the next poll block again; the pipe is non-blocking, so the loop stops once it
  // is empty.
  if (fds[0].revents & POLLIN) {
    char drain[64];
    while (::read(g_wake[0], drain, sizeof drain) > 0) {
    }
  }
  if (fds[1].revents & POLLIN) {
    // At most 4096 bytes per call; anything more stays for the next Wait.
    char buf[4096];
    const ssize_t got = ::read(fd_, buf, sizeof buf);
    if (got > 0) {
      input.assign(buf, static_cast<std::size_t>(got));
      return input;
    }
    // An interruption or a spurious wake is not a hang-up: no bytes, try again.
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return input;
    // A read of zero bytes, or another error, means the terminal is gone.
    hungUp_ = true;
  } else if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    hungUp_ = true;
  }
  // Once hung up, every later Wait keeps the request again and wakes the loop, so the owner cannot
  // miss it.
  if (hungUp_) KeepEndRequest(SIGHUP);  // nobody can answer any more
  return input;
}

// Callable from any thread, since it only writes to the pipe.
void TerminalSession::Wake() {
  Poke();
}

// Reads and clears in one step, so a signal arriving right after is not lost.
bool TerminalSession::TakeRedraw() {
  return g_redraw.exchange(false);
}

// Restores, flushes every C output stream, resets the signal to its default action, unblocks it in
// case the caller has it blocked, and raises it. _Exit follows for a signal whose default action
// does not end the process, with the shell's usual status: SIGTERM, 15, gives 143.
void TerminalSession::EndProcess(int sig) {
  Restore();
  std::fflush(nullptr);  // what the program wrote to its files so far
  ::signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
  std::_Exit(128 + sig);
}

}  // namespace tarvo::toolkit::terminal
