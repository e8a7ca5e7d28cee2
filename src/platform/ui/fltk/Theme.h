// Colours of the desktop front-end: the window system's own colours in the
// classic grey theme the forms were designed for, and plain RGB as it is.
#pragma once

#include <FL/Enumerations.H>

#include "platform/ui/Color.h"

namespace tarvo::platform::ui::fltk {

Fl_Color ToFltk(Color c);

// Button face, its light and dark edges, and the bar of a progress bar.
Fl_Color ButtonFace();
Fl_Color Highlight();
Fl_Color Shadow();
Fl_Color GrayText();

// Makes FLTK's own boxes and menus use the theme; once, before any window.
void ApplyTheme();

}  // namespace tarvo::platform::ui::fltk
