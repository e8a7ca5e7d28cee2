/*
 * Shows an FLTK image at the widget's top-left corner over a face-coloured box, clipped to the
 * widget's bounds so a larger image is cut off.
 */
#include "toolkit/desktop/PictureWidget.h"

#include <FL/fl_draw.H>

#include "toolkit/desktop/Theme.h"

namespace tarvo::toolkit::desktop {

PictureWidget::PictureWidget(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) {
  box(FL_FLAT_BOX);
  color(ButtonFace());
}

void PictureWidget::SetPicture(Fl_Image* picture) {
  if (picture == picture_) return;
  picture_ = picture;
  redraw();
}

void PictureWidget::draw() {
  draw_box();
  if (!picture_) return;
  fl_push_clip(x(), y(), w(), h());
  picture_->draw(x(), y());
  fl_pop_clip();
}

}  // namespace tarvo::toolkit::desktop
