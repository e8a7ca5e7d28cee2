/*
 * Draws a bevel as a bare FLTK frame box whose type SetShape picks; nothing is drawn inside it and
 * no label is drawn.
 */
#include "toolkit/desktop/FrameWidget.h"

#include <FL/fl_draw.H>

namespace tarvo::toolkit::desktop {

FrameWidget::FrameWidget(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) {
  box(FL_ENGRAVED_FRAME);
}

void FrameWidget::SetShape(BevelShape shape, BevelStyle style) {
  bool lowered = style == BevelStyle::kLowered;
  // Frames get FLTK's two-line etched box types, boxes its one-line thin ones.
  if (shape == BevelShape::kFrame)
    box(lowered ? FL_ENGRAVED_FRAME : FL_EMBOSSED_FRAME);
  else
    box(lowered ? FL_THIN_DOWN_FRAME : FL_THIN_UP_FRAME);
  redraw();
}

void FrameWidget::draw() {
  draw_box();
}

}  // namespace tarvo::toolkit::desktop
