// Requests to end the program from outside (SIGINT, SIGTERM, SIGHUP, SIGQUIT;
// on Windows Ctrl-C, Ctrl-Break and the closing of the console) that arrive
// while the program says it must not end yet, which for this program means
// while firmware is being written and until the drive has been asked about
// it afterwards, are kept instead of carried out. Cutting a write off could
// leave the drive without working firmware, and ending before the drive has
// been asked would leave the user without its word on the outcome.
//
// Whoever holds the end (the update's completion) takes the kept request
// once the drive has answered (Take) and ends the run itself, with the
// outcome and the matching exit status. A kept request that nobody takes
// ends the program by its signal once nothing holds it any more
// (CarryOutWhenFree). Without a hold a request acts at once, as it always
// did.
//
// Installed by the application for the signals that have their default
// action (one the program was started to ignore stays ignored); a
// front-end with its own handlers, such as the terminal's, keeps and asks
// through the same functions. Only one hold exists at a time.
#pragma once

namespace tarvo::toolkit {

class EndSignalHold {
 public:
  // Whether an end request must wait now. A plain function, safe to call in
  // a signal handler.
  using Query = bool (*)();

  // Forgets any request of an earlier hold and installs the handlers.
  EndSignalHold();
  // Puts back what was there before.
  ~EndSignalHold();
  EndSignalHold(const EndSignalHold&) = delete;
  EndSignalHold& operator=(const EndSignalHold&) = delete;

  // The program's answer to "must an end request wait now?"; none: while a
  // worker thread executes. Safe to call in a signal handler.
  static void SetHold(Query query);
  static bool MustWait();

  // Keeps a request (its signal) while the end must wait: the first one
  // counts, and none once a request was taken. Safe in a signal handler.
  static void Keep(int sig);
  // The signal of the request kept and not taken yet, or 0.
  static int Pending();
  // Takes the kept request: its signal, or 0 when none came. From then on
  // requests that come while the end must still wait are dropped: the run
  // is ending already.
  static int Take();

  // Ends the program by the kept signal when one is pending and nothing
  // holds the end any more; otherwise returns.
  static void CarryOutWhenFree();
  // Ends the program by the signal now, after writing what the program did
  // to the drives (platform/OutcomeNotice.h) on standard error.
  [[noreturn]] static void EndBy(int sig);
};

}  // namespace tarvo::toolkit
