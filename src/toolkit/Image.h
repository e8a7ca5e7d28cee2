// A picture on a form.
#pragma once

#include "toolkit/Control.h"
#include "toolkit/Picture.h"

namespace tarvo::toolkit {

class Image : public Control {
 public:
  Image(Form& form, const ControlResource& res, const Font& font, Control* parent)
      : Control(form, res, font, parent), picture_(res.picture) {}

  const Picture& GetPicture() const { return picture_; }
  // Setting the picture reports the visible change through Changed and leaves the bounds as they
  // are.
  void SetPicture(const Picture& p) {
    picture_ = p;
    Changed();
  }

 private:
  Picture picture_;
};

}  // namespace tarvo::toolkit
