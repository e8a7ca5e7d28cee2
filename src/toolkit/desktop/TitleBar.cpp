/*
 * Turns a form's title-bar settings into the _MOTIF_WM_HINTS property of its shown X window.
 * TitleBarOf reads the form's border icons, window menu and border style into a TitleBar.
 * ApplyTitleBar turns that into function and decoration bits and replaces the property.
 */
#include "toolkit/desktop/TitleBar.h"

#include <FL/x.H>

#include "toolkit/Form.h"

namespace tarvo::toolkit::desktop {

namespace {

// The property's layout and bits, as the Motif window manager defined them.
struct MotifHints {
  unsigned long flags;
  unsigned long functions;
  unsigned long decorations;
  long inputMode;
  unsigned long status;
};
constexpr unsigned long kHintsFunctions = 1, kHintsDecorations = 2;
constexpr unsigned long kFuncResize = 2, kFuncMove = 4, kFuncMinimize = 8, kFuncMaximize = 16,
                        kFuncClose = 32;
constexpr unsigned long kDecorBorder = 2, kDecorResize = 4, kDecorTitle = 8, kDecorMenu = 16,
                        kDecorMinimize = 32, kDecorMaximize = 64;

}  // namespace

// Close, minimise and maximise all depend on the menu flag, which needs both the system-menu icon
// and a window menu. Without the menu, only moving remains, plus resizing for a sizeable border.
TitleBar TitleBarOf(Form& form) {
  TitleBar bar;
  const BorderIcons& icons = form.GetBorderIcons();
  WindowMenu* menu = form.GetSystemMenu(false);
  bar.menu = icons.systemMenu && menu;
  bar.close = bar.menu && menu->Has(MenuCommand::kClose);
  bar.minimize = bar.menu && icons.minimize;
  bar.maximize = bar.menu && icons.maximize;
  bar.resize = form.GetBorderStyle() == BorderStyle::kSizeable;
  return bar;
}

void ApplyTitleBar(Fl_Window& window, const TitleBar& bar) {
  // fl_xid needs the X window, and that exists only once the window is shown; before then the call
  // does nothing, so the bar must be applied again after showing.
  if (!window.shown()) return;
  // Zeroed so that inputMode and status go out as 0.
  MotifHints hints{};
  hints.flags = kHintsFunctions | kHintsDecorations;
  // Moving, the border and the title are always offered; every other bit comes from bar.
  hints.functions = kFuncMove;
  hints.decorations = kDecorBorder | kDecorTitle;
  if (bar.resize) {
    hints.functions |= kFuncResize;
    hints.decorations |= kDecorResize;
  }
  if (bar.menu) hints.decorations |= kDecorMenu;
  if (bar.minimize) {
    hints.functions |= kFuncMinimize;
    hints.decorations |= kDecorMinimize;
  }
  if (bar.maximize) {
    hints.functions |= kFuncMaximize;
    hints.decorations |= kDecorMaximize;
  }
  // Close sets a function bit only; no decoration bit is set for it.
  if (bar.close) hints.functions |= kFuncClose;
  Atom atom = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
  // Format 32 with five items matches the five MotifHints fields; Xlib takes format-32 data as an
  // array of long, which is why every field is a long.
  XChangeProperty(fl_display, fl_xid(&window), atom, atom, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&hints), 5);
  XFlush(fl_display);
}

}  // namespace tarvo::toolkit::desktop
