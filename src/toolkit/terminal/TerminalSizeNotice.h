// The line the terminal front-end shows instead of its windows while the
// terminal is smaller than they need: cut-off windows would hide buttons the
// user must reach. The windows come back as soon as the terminal is large
// enough.
#pragma once

#include <string>

#include "toolkit/Geometry.h"

namespace tarvo::toolkit::terminal {

// Empty when `have` (columns, rows) holds `need`.
std::string TerminalSizeNotice(Size have, Size need);

}  // namespace tarvo::toolkit::terminal
