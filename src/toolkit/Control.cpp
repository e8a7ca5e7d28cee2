/*
 * Keeps a control's bounds, visibility, enabled state, caption and font. Each setter returns early
 * when the value is unchanged, and otherwise asks the form to redraw through Changed. Caption and
 * font changes also call TextOrFontChanged for the subclass.
 */
#include "toolkit/Control.h"

namespace tarvo::toolkit {

Control::Control(Form& form, const ControlResource& res, const Font& font, Control* parent)
    : Component(form, res.kind, std::string(res.name)),
      parent_(parent),
      bounds_(res.bounds),
      visible_(res.visible),
      enabled_(res.enabled),
      caption_(res.caption),
      font_(font),
      hint_(res.hint),
      showHint_(res.showHint),
      tabOrder_(res.tabOrder) {}

void Control::SetBounds(const Rect& r) {
  if (r == bounds_) return;
  bounds_ = r;
  Changed();
}

Rect Control::ClientBounds() const {
  Rect r = bounds_;
  // Adds each ancestor's left and top to the control's own offsets, leaving width and height as
  // they are. A control at (5, 10) in a group box at (20, 30) gives (25, 40).
  for (const Control* p = parent_; p; p = p->parent_) {
    r.left += p->bounds_.left;
    r.top += p->bounds_.top;
  }
  return r;
}

void Control::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  Changed();
}

bool Control::Showing() const {
  // The loop starts at this control, so its own flag counts as well as each parent's.
  for (const Control* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

void Control::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  Changed();
}

void Control::SetCaption(std::string text) {
  if (text == caption_) return;
  caption_ = std::move(text);
  Changed();
  // The hook runs after the new caption is stored and the redraw is requested, so it reads the new
  // text.
  TextOrFontChanged();
}

void Control::SetFont(const Font& font) {
  if (font == font_) return;
  font_ = font;
  Changed();
  TextOrFontChanged();
}

void Control::SetFontColor(Color color) {
  // Changes only the colour of a copy, so SetFont's equality check skips the update when the
  // colour is the same.
  Font f = font_;
  f.color = color;
  SetFont(f);
}

}  // namespace tarvo::toolkit
