// The program's run, as the entry point makes it: the application object on a
// front-end, the main window, the message loop, and the exception display for
// whatever escapes them.
#pragma once

#include "workflow/ExitStatus.h"

namespace tarvo {

namespace platform::ui {
class Backend;
}

// Returns how the run ended, for the program's exit status.
ExitStatus RunTarvo(platform::ui::Backend& frontEnd);

}  // namespace tarvo
