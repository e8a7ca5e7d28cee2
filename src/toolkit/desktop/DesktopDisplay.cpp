/*
 * The probe opens a throwaway X connection and closes it at once. Opening hands a new connection
 * to FLTK unless FLTK already has one.
 */
#include "toolkit/desktop/DesktopDisplay.h"

#include <FL/x.H>

#include <cstdlib>

namespace tarvo::toolkit::desktop {

bool DesktopDisplayAvailable() {
  const char* name = std::getenv("DISPLAY");
  // An unset or empty DISPLAY gives false without trying to connect.
  if (!name || !*name) return false;
  Display* display = XOpenDisplay(name);
  if (!display) return false;
  XCloseDisplay(display);
  return true;
}

bool OpenDesktopDisplay() {
  // When a connection already exists, no second one is opened.
  if (fl_display) return true;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  fl_open_display(display);
  return true;
}

}  // namespace tarvo::toolkit::desktop
