// A sunken or raised frame or box drawn around other controls.
#pragma once

#include "toolkit/Control.h"

namespace tarvo::toolkit {

class Bevel : public Control {
 public:
  Bevel(Form& form, const ControlResource& res, const Font& font, Control* parent)
      : Control(form, res, font, parent), shape_(res.bevelShape), style_(res.bevelStyle) {}

  BevelShape Shape() const { return shape_; }
  BevelStyle Style() const { return style_; }

 private:
  BevelShape shape_;
  BevelStyle style_;
};

}  // namespace tarvo::toolkit
