/*
 * Maps model colours to FLTK colours and sets FLTK's global scheme and colours to the same fixed
 * palette the widgets use.
 */
#include "toolkit/desktop/Theme.h"

#include <FL/Fl.H>

namespace tarvo::toolkit::desktop {

namespace {

Fl_Color Rgb(std::uint32_t v) {
  return fl_rgb_color(static_cast<uchar>(v >> 16), static_cast<uchar>(v >> 8),
                      static_cast<uchar>(v));
}

}  // namespace

Fl_Color ToFltk(Color c) {
  // A non-system colour is 0xRRGGBB, which Rgb splits into red, green and blue.
  if (!c.IsSystem()) return Rgb(c.RgbValue());
  switch (c.AsSystem()) {
    case SystemColor::kButtonFace:
      return ButtonFace();
    case SystemColor::kWindowText:
      return FL_BLACK;
    case SystemColor::kWindow:
      return FL_WHITE;
    case SystemColor::kGrayText:
      return GrayText();
  }
  // Reached only for a value outside the listed system colours.
  return FL_BLACK;
}

Fl_Color ButtonFace() {
  return Rgb(0xd4d0c8);
}

Fl_Color Highlight() {
  return Rgb(0x0a246a);
}

Fl_Color Shadow() {
  return Rgb(0x808080);
}

Fl_Color GrayText() {
  return Rgb(0x808080);
}

void ApplyTheme() {
  Fl::scheme("none");
  // Matches ButtonFace, so plain FLTK widgets share the face colour.
  Fl::background(0xd4, 0xd0, 0xc8);
  Fl::background2(0xff, 0xff, 0xff);
  Fl::foreground(0, 0, 0);
  Fl::set_color(FL_SELECTION_COLOR, 0x0a, 0x24, 0x6a);
  Fl::visible_focus(1);
}

}  // namespace tarvo::toolkit::desktop
