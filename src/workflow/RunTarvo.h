// The program's run, as the entry point makes it: the application object on a
// front-end, the main window, the message loop, and the exception display for
// whatever escapes them. A firmware write under way when the run fails is
// waited for before the failure is shown and before anything is torn down.
#pragma once

#include "workflow/ExitStatus.h"

namespace tarvo {

namespace toolkit {
class Backend;
}

// Returns how the run ended, for the program's exit status: kInternalError
// when the front-end failed or an exception escaped the run.
ExitStatus RunTarvo(toolkit::Backend& frontEnd);

}  // namespace tarvo
