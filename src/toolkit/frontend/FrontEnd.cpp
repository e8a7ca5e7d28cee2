/*
 * Builds the toolkit backend for the requested front-end, choosing among those compiled in through
 * the TARVO_HAVE_* macros. An explicit kind goes to a helper that either builds that backend or
 * throws std::runtime_error. kAuto tries Win32, then the desktop, then the terminal front-end, and
 * falls back to the headless backend, which needs nothing from the machine.
 */
#include "toolkit/frontend/FrontEnd.h"

#include <stdexcept>

#include "toolkit/headless/HeadlessBackend.h"

#if defined(TARVO_HAVE_WIN32_FRONTEND)
#include "toolkit/win32/Win32Backend.h"
#endif
#if defined(TARVO_HAVE_DESKTOP_FRONTEND)
#include "toolkit/desktop/DesktopDisplay.h"
#include "toolkit/desktop/FltkBackend.h"
#endif
#if defined(TARVO_HAVE_TERMINAL_FRONTEND)
#include "toolkit/terminal/TerminalFrontEnd.h"
#endif

namespace tarvo::toolkit {

namespace {

// Where the Win32 front-end is built, it serves as the desktop one, ahead of FLTK; for FLTK the
// display is checked first so the error says why it cannot start.
std::unique_ptr<Backend> Desktop() {
#if defined(TARVO_HAVE_WIN32_FRONTEND)
  return std::make_unique<win32::Win32Backend>();
#elif defined(TARVO_HAVE_DESKTOP_FRONTEND)
  if (!desktop::DesktopDisplayAvailable())
    throw std::runtime_error("no X display to open (DISPLAY is unset or refuses the connection)");
  return std::make_unique<desktop::FltkBackend>();
#else
  throw std::runtime_error("this build has no desktop front-end");
#endif
}

std::unique_ptr<Backend> Terminal() {
#if defined(TARVO_HAVE_TERMINAL_FRONTEND)
  return CreateTerminalFrontEnd();
#else
  throw std::runtime_error("this build has no terminal front-end");
#endif
}

}  // namespace

std::unique_ptr<Backend> CreateFrontEnd() {
  return CreateFrontEnd(FrontEndKind::kAuto);
}

std::unique_ptr<Backend> CreateFrontEnd(FrontEndKind kind) {
  switch (kind) {
    case FrontEndKind::kDesktop:
      return Desktop();
    case FrontEndKind::kTerminal:
      return Terminal();
    case FrontEndKind::kHeadless:
      return std::make_unique<HeadlessBackend>();
    case FrontEndKind::kAuto:
      break;
  }
#if defined(TARVO_HAVE_WIN32_FRONTEND)
  // Only std::runtime_error from the Win32 constructor is caught; any other exception still leaves
  // CreateFrontEnd.
  try {
    return std::make_unique<win32::Win32Backend>();
  } catch (const std::runtime_error&) {
    // No window can be shown here (wine without a display).
  }
#endif
#if defined(TARVO_HAVE_DESKTOP_FRONTEND)
  if (desktop::DesktopDisplayAvailable()) return std::make_unique<desktop::FltkBackend>();
#endif
#if defined(TARVO_HAVE_TERMINAL_FRONTEND)
  if (TerminalFrontEndAvailable()) return CreateTerminalFrontEnd();
#endif
  // Reached when no other front-end is built or available, so kAuto falls back to headless instead
  // of throwing.
  return std::make_unique<HeadlessBackend>();
}

// The match is exact and case-sensitive: "Desktop" or " auto" gives nullopt.
std::optional<FrontEndKind> ParseFrontEndKind(std::string_view name) {
  if (name == "auto") return FrontEndKind::kAuto;
  if (name == "desktop") return FrontEndKind::kDesktop;
  if (name == "terminal") return FrontEndKind::kTerminal;
  if (name == "headless") return FrontEndKind::kHeadless;
  return std::nullopt;
}

}  // namespace tarvo::toolkit
