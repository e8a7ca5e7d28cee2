/*
 * Draws a group box as an engraved frame with its caption set into the top edge, over a flat
 * face-coloured background, and then draws its child widgets. The caption and font setters redraw
 * only when the value changes.
 */
#include "toolkit/desktop/GroupBoxWidget.h"

#include <FL/fl_draw.H>

#include "toolkit/desktop/Fonts.h"
#include "toolkit/desktop/Theme.h"

namespace tarvo::toolkit::desktop {

namespace {
constexpr int kCaptionIndent = 8;
}  // namespace

GroupBoxWidget::GroupBoxWidget(int x, int y, int w, int h) : Fl_Group(x, y, w, h) {
  box(FL_FLAT_BOX);
  color(ButtonFace());
  // The controls inside keep their size and their distance from the corner.
  resizable(nullptr);
  end();
}

void GroupBoxWidget::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  redraw();
}

void GroupBoxWidget::SetFont(const Font& font) {
  if (font == font_) return;
  font_ = font;
  redraw();
}

void GroupBoxWidget::draw() {
  if (damage() & ~FL_DAMAGE_CHILD) {
    draw_box();
    int lineHeight = LineHeight(font_);
    // The frame starts half a line down so the caption straddles its top line; a line height of 13
    // puts the frame 6 pixels down.
    int top = y() + lineHeight / 2;
    fl_draw_box(FL_ENGRAVED_FRAME, x(), top, w(), h() - (top - y()), ButtonFace());
    if (!caption_.empty()) {
      int width = TextWidth(font_, caption_);
      int left = x() + kCaptionIndent;
      fl_color(ButtonFace());
      // Filling one pixel past each side of the caption with the face colour breaks the frame line
      // behind the text.
      fl_rectf(left - 1, y(), width + 2, lineHeight);
      DrawLine(font_, caption_, left, y(), active_r() ? ToFltk(font_.color) : GrayText());
    }
  }
  draw_children();
}

}  // namespace tarvo::toolkit::desktop
