// The closing of the console a program is attached to is Windows' hang-up:
// the system ends a console program at once unless a handler answers it, and
// at the latest when its grace period is over. While a hold is set and
// mustWait() returns true, the handler keeps the request (keep(SIGTERM)) and
// waits until the program no longer must wait and has had a moment to end by
// itself; otherwise the system's default (ending the program) goes on.
// Ctrl-C and Ctrl-Break reach the program as the C library's signals
// (SIGINT, SIGBREAK) and are not handled here. Elsewhere a hang-up is a
// signal (SIGHUP), and these functions do nothing.
#pragma once

namespace tarvo::platform {

using ConsoleCloseQuery = bool (*)();
using ConsoleCloseKeep = void (*)(int sig);

// Both plain functions, safe to call on any thread. Null mustWait removes the
// hold.
void SetConsoleCloseHold(ConsoleCloseQuery mustWait, ConsoleCloseKeep keep);

}  // namespace tarvo::platform
