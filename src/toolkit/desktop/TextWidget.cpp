/*
 * Draws its lines top to bottom, one line height apart, each aligned within the widget's width and
 * clipped to its bounds. The setters redraw only when the value changes.
 */
#include "toolkit/desktop/TextWidget.h"

#include <FL/fl_draw.H>

#include "toolkit/desktop/Fonts.h"
#include "toolkit/desktop/Theme.h"

namespace tarvo::toolkit::desktop {

TextWidget::TextWidget(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) {
  box(FL_FLAT_BOX);
  color(ButtonFace());
}

void TextWidget::SetLines(std::vector<std::string> lines) {
  if (lines == lines_) return;
  lines_ = std::move(lines);
  redraw();
}

void TextWidget::SetFont(const Font& font) {
  if (font == font_) return;
  font_ = font;
  redraw();
}

void TextWidget::SetAlignment(Alignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  redraw();
}

void TextWidget::draw() {
  draw_box();
  fl_push_clip(x(), y(), w(), h());
  int lineHeight = LineHeight(font_);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string& line = lines_[i];
    int top = y() + static_cast<int>(i) * lineHeight;
    int left = x();
    if (alignment_ != Alignment::kLeft) {
      // Text wider than the widget gives a negative spare, which moves it left where the clip cuts
      // it off.
      int spare = w() - TextWidth(font_, line);
      left += alignment_ == Alignment::kRight ? spare : spare / 2;
    }
    if (active_r()) {
      DrawLine(font_, line, left, top, ToFltk(font_.color));
    } else {
      // Disabled text is drawn twice, first in white one pixel down and right, then in grey on
      // top, for an etched look.
      DrawLine(font_, line, left + 1, top + 1, FL_WHITE);
      DrawLine(font_, line, left, top, GrayText());
    }
  }
  fl_pop_clip();
}

}  // namespace tarvo::toolkit::desktop
