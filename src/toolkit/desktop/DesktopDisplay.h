// Whether a desktop is there to draw on: an X display named by DISPLAY (on a
// Wayland session its X server) that accepts a connection.
#pragma once

namespace tarvo::toolkit::desktop {

bool DesktopDisplayAvailable();
// Connects FLTK to that display; false when it refuses. Main thread, once.
bool OpenDesktopDisplay();

}  // namespace tarvo::toolkit::desktop
