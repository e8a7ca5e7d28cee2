/*
 * Lets the toolkit check for a terminal it can draw on and build the terminal backend, passing
 * both to the terminal classes.
 */
#include "toolkit/terminal/TerminalFrontEnd.h"

#include "toolkit/terminal/TerminalBackend.h"
#include "toolkit/terminal/TerminalSession.h"

namespace tarvo::toolkit {

bool TerminalFrontEndAvailable() {
  return terminal::TerminalSession::Available();
}

std::unique_ptr<Backend> CreateTerminalFrontEnd() {
  return std::make_unique<terminal::TerminalBackend>();
}

}  // namespace tarvo::toolkit
