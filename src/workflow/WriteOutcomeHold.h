// The end of the program waits from the start of a firmware write until the
// drive has been asked about it afterwards: cutting the write off could leave
// the drive without working firmware, and ending before the drive has
// answered would leave the user without its word on the outcome. A request
// to end that comes meanwhile (Ctrl-C, SIGTERM, SIGHUP, SIGQUIT) is kept;
// whoever ends the hold takes it (Application::TakeEndRequest, or
// toolkit::EndSignalHold::Take without an application), reports the outcome
// the drive confirmed and ends the run with its exit status.
//
// One update runs at a time, so the hold is one process-wide flag.
#pragma once

namespace tarvo {

class WriteOutcomeHold {
 public:
  // Before the first write of an update starts.
  static void Begin();
  // Once the drives have been re-identified after the writes, and whenever a
  // run ends (nothing is written any more then).
  static void End();
  // Whether the end of the program must wait now: the hold is on or a flash
  // worker writes. Safe to call in a signal handler.
  static bool EndMustWait();
};

}  // namespace tarvo
