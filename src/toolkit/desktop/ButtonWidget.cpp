/*
 * An FLTK button with an accelerator caption, a font, optional glyphs and a default state. Each
 * setter stores its value and redraws, and all of them except SetGlyphs skip the redraw when
 * nothing changed. handle catches Alt plus the accelerator key. draw paints the face, an outline
 * when the button is the default, the bevel, the glyph and caption centred together, and a focus
 * rectangle.
 */
#include "toolkit/desktop/ButtonWidget.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <cctype>

#include "toolkit/desktop/Fonts.h"
#include "toolkit/desktop/Theme.h"

namespace tarvo::toolkit::desktop {

namespace {
constexpr int kGlyphSpacing = 4;  // between glyph and caption
}  // namespace

ButtonWidget::ButtonWidget(int x, int y, int w, int h) : Fl_Button(x, y, w, h) {
  box(FL_UP_BOX);
  down_box(FL_DOWN_BOX);
  color(ButtonFace());
  visible_focus(1);
}

void ButtonWidget::SetCaption(std::string_view caption) {
  AcceleratorCaption parsed = ParseAccelerator(caption);
  // Only the shown text and the underline position are compared.
  if (parsed.text == caption_.text && parsed.underline == caption_.underline) return;
  caption_ = std::move(parsed);
  redraw();
}

void ButtonWidget::SetFont(const Font& font) {
  if (font == font_) return;
  font_ = font;
  redraw();
}

void ButtonWidget::SetGlyphs(Fl_Image* enabled, Fl_Image* disabled) {
  glyph_ = enabled;
  disabledGlyph_ = disabled;
  redraw();
}

void ButtonWidget::SetDefault(bool isDefault) {
  if (isDefault == default_) return;
  default_ = isDefault;
  redraw();
}

int ButtonWidget::handle(int event) {
  // Only an active, visible button responds. The key is lower-cased and kept below 128 so that it
  // matches the key stored in ASCII.
  if (event == FL_SHORTCUT && caption_.key && (Fl::event_state() & FL_ALT) && active_r() &&
      visible_r() && Fl::event_key() < 128 &&
      std::tolower(Fl::event_key()) == static_cast<unsigned char>(caption_.key)) {
    // Runs the callback directly, without showing the button as pressed.
    do_callback();
    return 1;
  }
  return Fl_Button::handle(event);
}

void ButtonWidget::draw() {
  int bx = x(), by = y(), bw = w(), bh = h();
  fl_color(ButtonFace());
  fl_rectf(bx, by, bw, bh);
  if (default_) {
    fl_color(FL_BLACK);
    fl_rect(bx, by, bw, bh);
    // The outline takes one pixel on each side, and the bevel is drawn inside it.
    ++bx, ++by, bw -= 2, bh -= 2;
  }
  bool down = value() != 0;
  fl_draw_box(down ? FL_DOWN_BOX : FL_UP_BOX, bx, by, bw, bh, ButtonFace());

  bool enabled = active_r() != 0;
  Fl_Image* glyph = enabled || !disabledGlyph_ ? glyph_ : disabledGlyph_;
  int textWidth = TextWidth(font_, caption_.text);
  int glyphWidth = glyph ? glyph->w() : 0;
  int spacing = glyph && !caption_.text.empty() ? kGlyphSpacing : 0;
  // When pressed, the contents move 1 pixel right and down.
  int shift = down ? 1 : 0;
  // Centring uses the whole widget. With a width of 75, a glyph 16 wide, a spacing of 4 and text
  // 30 wide, left = x + 12.
  int left = x() + (w() - glyphWidth - spacing - textWidth) / 2 + shift;
  // The clip keeps the glyph and text inside the 2-pixel bevel.
  fl_push_clip(bx + 2, by + 2, bw - 4, bh - 4);
  if (glyph) glyph->draw(left, y() + (h() - glyph->h()) / 2 + shift);
  int textLeft = left + glyphWidth + spacing;
  int textTop = y() + (h() - LineHeight(font_)) / 2 + shift;
  auto drawText = [&](int dx, Fl_Color color) {
    DrawLine(font_, caption_.text, textLeft + dx, textTop + dx, color);
    UnderlinePart(font_, caption_.text, caption_.underline, caption_.underlineLength, textLeft + dx,
                  textTop + dx, color);
  };
  if (enabled) {
    drawText(0, ToFltk(font_.color));
  } else {
    // Embossed look: a white copy offset 1 pixel down and right, with grey drawn on top.
    drawText(1, FL_WHITE);
    drawText(0, GrayText());
  }
  fl_pop_clip();
  // The dotted focus rectangle sits 3 pixels inside the bevel and is drawn only on an enabled
  // button.
  if (Fl::focus() == this && enabled) {
    fl_color(FL_BLACK);
    fl_line_style(FL_DOT);
    fl_rect(bx + 3, by + 3, bw - 6, bh - 6);
    fl_line_style(0);
  }
}

}  // namespace tarvo::toolkit::desktop
