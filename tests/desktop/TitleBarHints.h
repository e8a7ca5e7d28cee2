// What a shown window's title bar offers, read back from the window manager
// hints on the X server.
#pragma once

#include <FL/Fl_Window.H>

namespace tarvo::test {

// Whether the window's Motif hints allow closing it.
bool OffersCloseBox(Fl_Window& window);

}  // namespace tarvo::test
