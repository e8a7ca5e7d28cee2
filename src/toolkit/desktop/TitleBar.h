// What the title bar of a shown window offers, told to the window manager
// through the Motif hints most window managers read: the close box only
// while the form's window menu has its Close entry, minimise and maximise
// boxes as the form's border icons say, resizing for a sizeable border.
#pragma once

#include <FL/Fl_Window.H>

namespace tarvo::toolkit {
class Form;
}  // namespace tarvo::toolkit

namespace tarvo::toolkit::desktop {

struct TitleBar {
  bool menu = true;
  bool close = true;
  bool minimize = true;
  bool maximize = true;
  bool resize = true;
  bool operator==(const TitleBar&) const = default;
};

TitleBar TitleBarOf(Form& form);
void ApplyTitleBar(Fl_Window& window, const TitleBar& bar);

}  // namespace tarvo::toolkit::desktop
