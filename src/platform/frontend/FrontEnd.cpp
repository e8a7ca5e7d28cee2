/*
 * Chooses the toolkit backend for the real program. An explicit kind builds exactly that
 * front-end, or throws runtime_error saying what this build or machine lacks. kAuto instead probes
 * in order: the Win32 window, an FLTK desktop when a display answers, the terminal when it is
 * available, and at last the headless backend, which is built without any condition.
 * ParseFrontEndKind turns a name given by the user into one of these kinds.
 */
#include "platform/frontend/FrontEnd.h"

#include <stdexcept>

#include "platform/ui/HeadlessBackend.h"

#if defined(TARVO_HAVE_WIN32_FRONTEND)
#include "platform/win32/ui/Win32Backend.h"
#endif
#if defined(TARVO_HAVE_DESKTOP_FRONTEND)
#include "platform/ui/fltk/DesktopDisplay.h"
#include "platform/ui/fltk/FltkBackend.h"
#endif
#if defined(TARVO_HAVE_TERMINAL_FRONTEND)
#include "platform/ui/terminal/TerminalFrontEnd.h"
#endif

namespace tarvo::platform {

namespace {

std::unique_ptr<ui::Backend> Desktop() {
#if defined(TARVO_HAVE_WIN32_FRONTEND)
  return std::make_unique<ui::win32::Win32Backend>();
#elif defined(TARVO_HAVE_DESKTOP_FRONTEND)
  // Checked first, so an explicit desktop request without a display fails with this message.
  if (!ui::fltk::DesktopDisplayAvailable())
    throw std::runtime_error("no X display to open (DISPLAY is unset or refuses the connection)");
  return std::make_unique<ui::fltk::FltkBackend>();
#else
  throw std::runtime_error("this build has no desktop front-end");
#endif
}

std::unique_ptr<ui::Backend> Terminal() {
#if defined(TARVO_HAVE_TERMINAL_FRONTEND)
  return CreateTerminalFrontEnd();
#else
  throw std::runtime_error("this build has no terminal front-end");
#endif
}

}  // namespace

std::unique_ptr<ui::Backend> CreateFrontEnd() {
  return CreateFrontEnd(FrontEndKind::kAuto);
}

std::unique_ptr<ui::Backend> CreateFrontEnd(FrontEndKind kind) {
  switch (kind) {
    case FrontEndKind::kDesktop:
      return Desktop();
    case FrontEndKind::kTerminal:
      return Terminal();
    case FrontEndKind::kHeadless:
      return std::make_unique<ui::HeadlessBackend>();
    case FrontEndKind::kAuto:
      // kAuto leaves the switch and goes on to the probing below.
      break;
  }
#if defined(TARVO_HAVE_WIN32_FRONTEND)
  // A constructor that throws runtime_error lets the automatic choice move on to the next
  // front-end.
  try {
    return std::make_unique<ui::win32::Win32Backend>();
  } catch (const std::runtime_error&) {
    // No window can be shown here (wine without a display).
  }
#endif
#if defined(TARVO_HAVE_DESKTOP_FRONTEND)
  if (ui::fltk::DesktopDisplayAvailable()) return std::make_unique<ui::fltk::FltkBackend>();
#endif
#if defined(TARVO_HAVE_TERMINAL_FRONTEND)
  if (TerminalFrontEndAvailable()) return CreateTerminalFrontEnd();
#endif
  return std::make_unique<ui::HeadlessBackend>();
}

std::optional<FrontEndKind> ParseFrontEndKind(std::string_view name) {
  // Names must match exactly and are case-sensitive: "Desktop" gives nullopt.
  if (name == "auto") return FrontEndKind::kAuto;
  if (name == "desktop") return FrontEndKind::kDesktop;
  if (name == "terminal") return FrontEndKind::kTerminal;
  if (name == "headless") return FrontEndKind::kHeadless;
  return std::nullopt;
}

}  // namespace tarvo::platform
