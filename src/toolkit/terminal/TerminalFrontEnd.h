// The terminal front-end for machines without a display: a toolkit backend
// that draws the forms with characters and takes the keyboard (see
// TerminalBackend.h and docs/terminal.md).
#pragma once

#include <memory>

#include "toolkit/Backend.h"

namespace tarvo::toolkit {

// A terminal is there to draw on: the controlling terminal opens and TERM
// names one that can place the cursor.
bool TerminalFrontEndAvailable();

// The terminal front-end; throws std::runtime_error without a terminal.
std::unique_ptr<Backend> CreateTerminalFrontEnd();

}  // namespace tarvo::toolkit
