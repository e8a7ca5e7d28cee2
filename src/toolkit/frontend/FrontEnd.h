// The choice of front-end: which toolkit backend draws the windows and brings
// in the user's input on this machine. The program never chooses; the
// platform layer does.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "toolkit/Backend.h"

namespace tarvo::toolkit {

enum class FrontEndKind {
  kAuto,      // desktop if a display is there, else terminal, else headless
  kDesktop,   // windows on the X display named by DISPLAY (FLTK)
  kTerminal,  // the forms drawn in the terminal the program runs in
  kHeadless,  // no screen; with nobody to play the user the run ends as soon
              // as the window waits for input
};

// The front-end the program runs with: the desktop window when DISPLAY names
// a display that accepts a connection (a Wayland session's X server
// included), the terminal front-end when the program has a terminal, the
// headless one otherwise.
std::unique_ptr<Backend> CreateFrontEnd();

// A front-end of a given kind (tarvo-sim run --frontend). A kind other than
// kAuto that cannot start here throws std::runtime_error saying why.
std::unique_ptr<Backend> CreateFrontEnd(FrontEndKind kind);

// "auto", "desktop", "terminal", "headless"; none for any other word.
std::optional<FrontEndKind> ParseFrontEndKind(std::string_view name);

}  // namespace tarvo::toolkit
