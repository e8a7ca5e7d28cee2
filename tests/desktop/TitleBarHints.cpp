/*
 * Reads the _MOTIF_WM_HINTS property of the window's X window and reports whether its functions
 * field has the close bit set; the window must be shown so that fl_xid has an X window.
 */
#include "tests/desktop/TitleBarHints.h"

#include <FL/x.H>

namespace tarvo::test {

bool OffersCloseBox(Fl_Window& window) {
  constexpr unsigned long kFunctionClose = 32;
  Atom atom = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(fl_display, fl_xid(&window), atom, 0, 5, False, atom, &type, &format,
                         &count, &after, &data) != Success ||
      !data)
    return true;  // no hints: the window manager's default, which has the box
  // Xlib hands 32-bit format data back as longs; the second is the functions field, and with fewer
  // items every function counts as allowed.
  unsigned long functions = count >= 2 ? reinterpret_cast<unsigned long*>(data)[1] : ~0UL;
  XFree(data);
  return (functions & kFunctionClose) != 0;
}

}  // namespace tarvo::test
