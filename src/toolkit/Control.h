// A visible part of a form, placed in its parent's client area.
#pragma once

#include <string>

#include "toolkit/Component.h"
#include "toolkit/Font.h"
#include "toolkit/Geometry.h"

namespace tarvo::toolkit {

class Control : public Component {
 public:
  Control(Form& form, const ControlResource& res, const Font& font, Control* parent);

  // The control this one sits in (a group box), or none for the form itself.
  Control* Parent() const { return parent_; }

  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  int Width() const { return bounds_.width; }
  int Height() const { return bounds_.height; }
  const Rect& Bounds() const { return bounds_; }
  void SetLeft(int v) { SetBounds({v, bounds_.top, bounds_.width, bounds_.height}); }
  void SetTop(int v) { SetBounds({bounds_.left, v, bounds_.width, bounds_.height}); }
  void SetWidth(int v) { SetBounds({bounds_.left, bounds_.top, v, bounds_.height}); }
  void SetHeight(int v) { SetBounds({bounds_.left, bounds_.top, bounds_.width, v}); }
  void SetBounds(const Rect& r);
  // Position in the form's client area, through the parents.
  Rect ClientBounds() const;

  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  // Visible itself, and every parent too.
  bool Showing() const;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);

  // The text of labels, buttons and group boxes.
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string text);

  const Font& GetFont() const { return font_; }
  void SetFont(const Font& font);
  void SetFontColor(Color color);

  const std::string& Hint() const { return hint_; }
  void SetHint(std::string hint) { hint_ = std::move(hint); }
  bool ShowHint() const { return showHint_; }
  int TabOrder() const { return tabOrder_; }

 protected:
  // A label sizes itself here.
  virtual void TextOrFontChanged() {}

 private:
  Control* parent_;
  Rect bounds_;
  bool visible_;
  bool enabled_;
  std::string caption_;
  Font font_;
  std::string hint_;
  bool showHint_;
  int tabOrder_;
};

}  // namespace tarvo::toolkit
