// Standard output and error of a window program. On Windows the program is
// built for the window subsystem, so a console that started it is not its
// own: where its output is not redirected, it writes into the console of the
// process that started it (the command prompt), so that `tarvo --help` is
// seen there. Elsewhere nothing changes.
#pragma once

namespace tarvo::platform {

void UseParentConsole();

}  // namespace tarvo::platform
