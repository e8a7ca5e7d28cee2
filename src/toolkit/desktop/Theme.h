// Colours of the desktop front-end: the window system's own colours in the
// classic grey theme the forms were designed for, and plain RGB as it is.
#pragma once

#include <FL/Enumerations.H>

#include "toolkit/Color.h"

namespace tarvo::toolkit::desktop {

Fl_Color ToFltk(Color c);

// Button face, its light and dark edges, and the bar of a progress bar.
Fl_Color ButtonFace();
Fl_Color Highlight();
Fl_Color Shadow();
Fl_Color GrayText();

// Makes FLTK's own boxes and menus use the theme; once, before any window.
void ApplyTheme();

}  // namespace tarvo::toolkit::desktop
