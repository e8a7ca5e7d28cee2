/*
 * Builds the one line shown while the terminal is smaller than the windows, or an empty string
 * when they fit.
 */
#include "toolkit/terminal/TerminalSizeNotice.h"

namespace tarvo::toolkit::terminal {

std::string TerminalSizeNotice(Size have, Size need) {
  // Both dimensions must fit. With 100 x 20 against a need of 80 x 25, the rows alone fail.
  if (have.width >= need.width && have.height >= need.height) return "";
  return "The terminal is too small: the window needs " + std::to_string(need.width) + " x " +
         std::to_string(need.height) + ", this one is " + std::to_string(have.width) + " x " +
         std::to_string(have.height) + ". Enlarge it to go on.";
}

}  // namespace tarvo::toolkit::terminal
