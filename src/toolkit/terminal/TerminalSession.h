// The terminal the front-end draws on: the process's controlling terminal
// (/dev/tty, so that standard output may go elsewhere), switched to raw input,
// the alternate screen, a hidden cursor and no automatic margins while the
// front-end runs, and put back exactly as it was on every way out:
//
// - Leave, or the destructor: the normal end and the end through an exception.
// - exit() without unwinding: an atexit handler.
// - std::terminate: restores first, so the message about the uncaught
//   exception lands on the normal screen, then the previous handler.
// - SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT: restores, puts back the handler
//   that was there before, and lets the signal take its course.
// - SIGINT (Ctrl-C), SIGTERM, SIGHUP, SIGQUIT: restores and ends the program
//   by the signal, as if there were no handler, unless the end must wait
//   (EndSignalHold::MustWait): while a firmware write runs and until the
//   drive has been asked about it, the request is kept
//   (EndSignalHold::Keep) and Wait returns; the owner ends the program once
//   the hold is over. A terminal that hangs up is such a request too
//   (SIGHUP).
//
// Ctrl-\ and Ctrl-Z are switched off while the session runs: neither a core
// dump nor a stopped program with the screen left in raw mode helps here.
// SIGWINCH marks the screen for a full redraw, SIGCONT puts raw mode back.
// Only one session exists at a time; the signal handlers use only what is
// safe in a handler (write, tcsetattr, sigaction, raise, lock-free atomics).
#pragma once

#include <string>
#include <string_view>

#include "toolkit/Geometry.h"
#include "toolkit/terminal/ScreenWriter.h"

namespace tarvo::toolkit::terminal {

class TerminalSession {
 public:
  // A terminal to draw on is there: /dev/tty opens and TERM names a terminal
  // that can place the cursor.
  static bool Available();

  // Opens /dev/tty; throws std::runtime_error without one, or when TERM
  // names no terminal that can place the cursor. Nothing on the screen
  // changes until Enter.
  TerminalSession();
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  void Enter();
  void Leave();
  bool Entered() const;

  // What the terminal can show, from the environment (TERM, NO_COLOR and the
  // locale variables).
  ColourMode Colours() const { return colours_; }
  bool Unicode() const { return unicode_; }
  // Columns and rows; 80 x 24 when the terminal does not say.
  Size CellSize() const;

  void Write(std::string_view bytes);
  // Waits up to timeoutMs (negative: no limit) for input, a wake-up or a
  // signal, and returns the bytes the terminal sent (possibly none).
  std::string Wait(int timeoutMs);
  // From any thread: ends a Wait.
  static void Wake();

  // The screen size changed or the screen was disturbed since the last call.
  static bool TakeRedraw();
  // Restores the terminal and ends the program by signal sig.
  [[noreturn]] static void EndProcess(int sig);

 private:
  int fd_ = -1;
  bool hungUp_ = false;
  ColourMode colours_ = ColourMode::kSixteen;
  bool unicode_ = true;
};

}  // namespace tarvo::toolkit::terminal
