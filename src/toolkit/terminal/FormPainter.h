// Draws a form of the model into the canvas: the window frame with its title
// bar (and the close box while the window menu has Close), the client area in
// the form's colour, and each control at the cells its pixel bounds map to
// (CellGeometry): frames and group boxes first, then pictures, progress bars,
// lists and buttons, labels last. Buttons read "[ Update ]", "< Update >" when
// focused, "[[ Now ]]" when the default button has not the focus, in grey
// when disabled; a list shows its chosen line and a "▼";
// its open pop-up is drawn over everything, below the list or above it where
// there is more room.
#pragma once

#include "toolkit/terminal/Canvas.h"
#include "toolkit/terminal/CellGeometry.h"
#include "toolkit/terminal/Theme.h"

namespace tarvo::toolkit {
class Control;
class Form;
}  // namespace tarvo::toolkit

namespace tarvo::toolkit::terminal {

class FormKeyboard;

struct FormPlacement {
  CellRect outer;   // frame included
  CellRect client;  // where the client area's cell (0, 0) is
};

// Where a form goes: centred on the screen area or on its owner's place as its
// position says (a designed position is taken as it is), moved inside `area`
// as far as it fits.
FormPlacement PlaceForm(const Form& form, const CellRect& area, const CellRect* owner);

// The cells a control takes on the screen.
CellRect ControlCells(const Control& control, const FormPlacement& place);

// Draws the form; keyboard (may be none) gives the focus and the open list.
// An active form has its title bar highlighted and shows its focus.
void PaintForm(Canvas& canvas, const Theme& theme, Form& form, const FormPlacement& place,
               FormKeyboard* keyboard, bool active);

}  // namespace tarvo::toolkit::terminal
