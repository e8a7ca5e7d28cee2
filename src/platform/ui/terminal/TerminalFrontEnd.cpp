/*
 * Exposes the terminal front-end to the platform: availability comes from TerminalSession, and
 * creation builds a fresh TerminalBackend.
 */
#include "platform/ui/terminal/TerminalFrontEnd.h"

#include "platform/ui/terminal/TerminalBackend.h"
#include "platform/ui/terminal/TerminalSession.h"

namespace tarvo::platform {

bool TerminalFrontEndAvailable() {
  return ui::terminal::TerminalSession::Available();
}

std::unique_ptr<ui::Backend> CreateTerminalFrontEnd() {
  return std::make_unique<ui::terminal::TerminalBackend>();
}

}  // namespace tarvo::platform
