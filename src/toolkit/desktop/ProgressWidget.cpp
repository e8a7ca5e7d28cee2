/*
 * Draws a progress bar whose filled width FilledWidth scales from the position within min to max.
 * SetState redraws only on a change, and draw paints either one bar or clipped blocks.
 */
#include "toolkit/desktop/ProgressWidget.h"

#include <FL/fl_draw.H>

#include "toolkit/desktop/Theme.h"

namespace tarvo::toolkit::desktop {

namespace {
constexpr int kBorder = 1;
}  // namespace

ProgressWidget::ProgressWidget(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) {
  box(FL_THIN_DOWN_BOX);
  color(ButtonFace());
}

void ProgressWidget::SetState(int min, int max, int position, bool smooth) {
  if (min == min_ && max == max_ && position == position_ && smooth == smooth_) return;
  min_ = min;
  max_ = max;
  position_ = position;
  smooth_ = smooth;
  redraw();
}

int ProgressWidget::FilledWidth() const {
  int inner = w() - 2 * kBorder;
  if (max_ <= min_ || inner <= 0) return 0;
  // The product is taken in 64 bits so large ranges don't overflow; 100 inner pixels with a range
  // of 0 to 200 and position 50 fill 25. Positions outside the range clamp to empty or full.
  long long done = static_cast<long long>(position_ - min_) * inner / (max_ - min_);
  return static_cast<int>(done < 0 ? 0 : done > inner ? inner : done);
}

void ProgressWidget::draw() {
  draw_box();
  int fill = FilledWidth();
  if (fill <= 0) return;
  int ix = x() + kBorder, iy = y() + kBorder, ih = h() - 2 * kBorder;
  fl_color(active_r() ? Highlight() : GrayText());
  if (smooth_) {
    fl_rectf(ix, iy, fill, ih);
    return;
  }
  // Blocks two thirds of the bar's height wide with a gap of two pixels.
  int block = ih * 2 / 3;
  if (block < 2) block = 2;
  fl_push_clip(ix, iy, fill, ih);
  for (int bx = ix; bx < ix + fill; bx += block + 2) fl_rectf(bx, iy + 1, block, ih - 2);
  fl_pop_clip();
}

}  // namespace tarvo::toolkit::desktop
