/*
 * Draws and drives a drop-down list with no free text entry, built on Fl_Choice. The lines are
 * kept as strings in texts_ and mirrored into a zero-terminated Fl_Menu_Item array in items_,
 * whose text pointers borrow those strings. FLTK is given that array as its menu. RebuildMenu must
 * run after every change of lines or font, because the items carry both. The chosen line is FLTK's
 * chosen item, read back as its offset in items_. draw paints the field, the arrow button and the
 * chosen line itself rather than through Fl_Choice.
 */
#include "toolkit/desktop/DropDownWidget.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <cstring>

#include "toolkit/desktop/Fonts.h"
#include "toolkit/desktop/Theme.h"

namespace tarvo::toolkit::desktop {

namespace {

constexpr int kArrowButtonWidth = 16;
// Label type slot for the open list's lines. Its drawing function passes the text to fl_draw with
// an explicit length, so FLTK's label markup in a line is not interpreted.
constexpr Fl_Labeltype kPlainText = FL_FREE_LABELTYPE;

// The list's lines in the open list: plain text, vertically centred.
void DrawPlainText(const Fl_Label* label, int x, int y, int w, int h, Fl_Align) {
  fl_font(label->font, label->size);
  fl_color(label->color);
  fl_push_clip(x, y, w, h);
  int n = label->value ? static_cast<int>(std::strlen(label->value)) : 0;
  // The first term centres the line box in the item; adding fl_height() - fl_descent() moves from
  // the box's top to the baseline. With h = 20, height 14 and descent 3 the baseline is y + 3 + 11
  // = y + 14.
  fl_draw(label->value, n, x + 2, y + (h - fl_height()) / 2 + fl_height() - fl_descent());
  fl_pop_clip();
}

void MeasurePlainText(const Fl_Label* label, int& w, int& h) {
  fl_font(label->font, label->size);
  int n = label->value ? static_cast<int>(std::strlen(label->value)) : 0;
  // Four extra pixels: the 2-pixel left inset DrawPlainText uses, plus as much on the right.
  w = static_cast<int>(fl_width(label->value, n)) + 4;
  h = fl_height();
}

}  // namespace

DropDownWidget::DropDownWidget(int x, int y, int w, int h) : Fl_Choice(x, y, w, h) {
  // The function-local static registers the label type once per process, on the first
  // construction, before any item uses kPlainText.
  static const bool registered = [] {
    Fl::set_labeltype(kPlainText, DrawPlainText, MeasurePlainText);
    return true;
  }();
  (void)registered;
  box(FL_DOWN_BOX);
  color(FL_WHITE);
  down_box(FL_BORDER_BOX);
  // The callback fires on release even when the user picks the line that was already chosen.
  when(FL_WHEN_RELEASE | FL_WHEN_NOT_CHANGED);
  RebuildMenu();
}

void DropDownWidget::RebuildMenu() {
  // Read before items_ is cleared, since Selected works from a pointer into the old array. The
  // index is restored afterwards, or -1 if the new list is shorter.
  int selected = Selected();
  items_.clear();
  Face face = FaceFor(font_, {});
  for (const std::string& t : texts_) {
    Fl_Menu_Item item{};
    item.text = t.c_str();
    item.labeltype_ = kPlainText;
    item.labelfont_ = FltkFont(face, font_.style);
    item.labelsize_ = font_.height;
    item.labelcolor_ = FL_BLACK;
    items_.push_back(item);
  }
  // The all-zero item ends the menu for FLTK.
  items_.push_back(Fl_Menu_Item{});
  textfont(FltkFont(face, font_.style));
  textsize(font_.height);
  // FLTK keeps this pointer into items_, so items_ may only change here, just before menu() is
  // called again.
  menu(items_.data());
  SetSelected(selected < static_cast<int>(texts_.size()) ? selected : -1);
}

void DropDownWidget::SetItems(const std::vector<std::string>& items) {
  // An unchanged list keeps its selection and costs no rebuild or redraw.
  if (items == texts_) return;
  texts_ = items;
  RebuildMenu();
  redraw();
}

void DropDownWidget::SetSelected(int index) {
  // Any index out of range, -1 included, clears FLTK's choice, and draw then leaves the field
  // empty.
  if (index < 0 || index >= static_cast<int>(texts_.size()))
    value(static_cast<const Fl_Menu_Item*>(nullptr));
  else
    value(index);
  redraw();
}

int DropDownWidget::Selected() const {
  const Fl_Menu_Item* m = mvalue();
  // For example, mvalue() at items_.data() + 2 gives 2.
  return m && !items_.empty() ? static_cast<int>(m - items_.data()) : -1;
}

void DropDownWidget::SetListFont(const Font& font) {
  if (font == font_) return;
  font_ = font;
  RebuildMenu();
  redraw();
}

void DropDownWidget::Pick(int index) {
  SetSelected(index);
  do_callback();
}

int DropDownWidget::handle(int event) {
  if (event == FL_KEYBOARD && Fl::focus() == this && active_r() && !texts_.empty()) {
    int key = Fl::event_key();
    int step = key == FL_Down ? 1 : key == FL_Up ? -1 : 0;
    // Alt with an arrow key goes on to Fl_Choice.
    if (step != 0 && !(Fl::event_state() & FL_ALT)) {
      int next = Selected() + step;
      if (next >= 0 && next < static_cast<int>(texts_.size()) && next != Selected()) Pick(next);
      return 1;
    }
  }
  // The focus highlight is painted by draw, so a change of focus needs a redraw. Returning 1
  // accepts the focus.
  if (event == FL_FOCUS || event == FL_UNFOCUS) {
    redraw();
    return 1;
  }
  return Fl_Choice::handle(event);
}

void DropDownWidget::draw() {
  bool enabled = active_r() != 0;
  fl_draw_box(FL_DOWN_BOX, x(), y(), w(), h(), enabled ? FL_WHITE : ButtonFace());
  // The arrow button sits 2 pixels inside the right border. With x = 10 and w = 100 it starts at
  // 92.
  int bx = x() + w() - 2 - kArrowButtonWidth;
  int by = y() + 2;
  int bh = h() - 4;
  fl_draw_box(FL_UP_BOX, bx, by, kArrowButtonWidth, bh, ButtonFace());
  int cx = bx + kArrowButtonWidth / 2;
  int cy = by + bh / 2;
  fl_color(enabled ? FL_BLACK : GrayText());
  // A triangle 8 pixels wide and 4 high, centred on the button.
  fl_polygon(cx - 4, cy - 2, cx + 4, cy - 2, cx, cy + 2);

  int index = Selected();
  if (index < 0) return;
  int tx = x() + 3, ty = y() + 3, tw = bx - tx - 1, th = h() - 6;
  bool focused = Fl::focus() == this && enabled;
  if (focused) {
    fl_color(Highlight());
    fl_rectf(tx, ty, tw, th);
  }
  fl_push_clip(tx, ty, tw, th);
  // Grey when disabled, white on the highlight when focused, otherwise the font's own colour.
  Fl_Color ink = !enabled ? GrayText() : focused ? FL_WHITE : ToFltk(font_.color);
  DrawLine(font_, texts_[index], tx + 1, ty + (th - LineHeight(font_)) / 2, ink);
  fl_pop_clip();
  if (focused) {
    fl_color(FL_WHITE);
    fl_line_style(FL_DOT);
    fl_rect(tx, ty, tw, th);
    fl_line_style(0);
  }
}

}  // namespace tarvo::toolkit::desktop
