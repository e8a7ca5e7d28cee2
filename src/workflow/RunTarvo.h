// The program's run, as the entry point makes it: the application object on a
// front-end, the main window, the message loop, and the exception display for
// whatever escapes them. A firmware write under way when the run fails is
// waited for before the failure is shown and before anything is torn down.
//
// A request to end the program (Ctrl-C, SIGTERM, SIGHUP, SIGQUIT) that comes
// while firmware is written waits until the drives have been re-identified
// (WriteOutcomeHold); the run then ends without further dialogs, the outcome
// the drives confirmed is shown (Backend::ShowOutcome: the restored terminal
// or standard error), and the status is that outcome's. Such a request at
// any other time ends the program at once by its signal.
#pragma once

#include "workflow/ExitStatus.h"

namespace tarvo {

namespace toolkit {
class Backend;
}
struct CommandLineUpdate;

// Returns how the run ended, for the program's exit status. When the front-end
// failed or an exception escaped the run: the outcome the program had already
// decided (a failed update stays a failed update), else kInternalError.
// `commandLine`: the update procedure runs at once, as `tarvo --update` asks
// (CommandLineUpdate.h); none: the window's own run.
ExitStatus RunTarvo(toolkit::Backend& frontEnd, CommandLineUpdate* commandLine = nullptr);

}  // namespace tarvo
