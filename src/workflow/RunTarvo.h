// The program's run, as the entry point makes it: the application object on a
// front-end, the main window, the message loop, and the exception display for
// whatever escapes them.
#pragma once

namespace tarvo {

namespace platform::ui {
class Backend;
}

void RunTarvo(platform::ui::Backend& frontEnd);

}  // namespace tarvo
