// The choice of front-end for the real program: which toolkit backend draws
// the windows and brings in the user's input on this machine.
#pragma once

#include <memory>

#include "platform/ui/Backend.h"

namespace tarvo::platform {

// The front-end the program runs with. Only the headless one exists so far:
// it keeps the window model without a screen and, with nobody to play the
// user, ends the run as soon as the window waits for input.
std::unique_ptr<ui::Backend> CreateFrontEnd();

}  // namespace tarvo::platform
