// A request to end the program by a signal (SIGINT, SIGTERM) that arrives
// while a worker thread is inside its Execute, which for this program means
// writing firmware, is held: the program ends by that signal as soon as no
// worker executes any more, never in the middle of a download. Installed by
// the application for the signals nobody else handles (a front-end with its
// own handling, such as the terminal's, keeps it); without a worker the
// signal acts at once as it always did.
#pragma once

namespace tarvo::toolkit {

class EndSignalHold {
 public:
  EndSignalHold();
  // Puts back what was there before.
  ~EndSignalHold();
  EndSignalHold(const EndSignalHold&) = delete;
  EndSignalHold& operator=(const EndSignalHold&) = delete;

  // Ends the program by the held signal when there is one and no worker
  // executes any more; otherwise returns.
  static void CarryOutWhenFree();
};

}  // namespace tarvo::toolkit
