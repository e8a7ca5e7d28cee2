// The look of the forms on a terminal: the window system's colours and the
// fonts' colours turned into ANSI colours (the nearest of the sixteen, which
// are the desktop's own sixteen), the frame characters, and what stands for
// focus and a disabled control. Without colours, focus is shown in reverse
// video and a disabled control dim; without UTF-8, frames and bars are ASCII.
#pragma once

#include <string_view>

#include "toolkit/Color.h"
#include "toolkit/Font.h"
#include "toolkit/terminal/Canvas.h"
#include "toolkit/terminal/ScreenWriter.h"

namespace tarvo::toolkit::terminal {

// The edges of a button: "[" and "]"; "<" and ">" for the focused one, drawn
// in the focus colours too; "[[" and "]]" for the default button while the
// focus is on another control, so that the button Enter presses when the
// focus is on no button is told apart from the focused one.
struct ButtonEdges {
  std::string_view left;
  std::string_view right;
};
ButtonEdges ButtonEdgesOf(bool focused, bool isDefault);

// The ANSI colour nearest to a colour of the forms; system colours by their
// usual desktop values (button face silver, window white, texts black).
Ink NearestInk(Color c);

struct Theme {
  ColourMode colour = ColourMode::kSixteen;
  bool unicode = true;

  bool Colour() const { return colour != ColourMode::kNone; }
  BoxChars Box() const { return unicode ? UnicodeBox() : AsciiBox(); }

  Style Desktop() const;                    // the screen around the windows
  Style Face(Color background) const;       // a form's client area
  Style Caption(bool active) const;         // a title bar
  Style FrameLine(Color background) const;  // window frame, bevels, group boxes
  Style Text(const Font& font, Color background, bool enabled) const;
  Style Field(bool focused) const;         // the shown line of a drop-down list
  Style ListLine(bool highlighted) const;  // a line of the open list
  Style Button(const Font& font, Color background, bool enabled, bool focused) const;
  Style BarFilled() const;
  Style BarEmpty() const;
  Style StatusLine() const;          // the key help at the bottom
  Style Notice() const;              // a message of the front-end itself
  Style Icon(Ink fg, Ink bg) const;  // dialog icons
};

}  // namespace tarvo::toolkit::terminal
