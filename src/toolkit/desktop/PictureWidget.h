// A picture drawn at the top-left corner of its place, neither stretched nor
// centred; transparent pixels show the form behind it.
#pragma once

#include <FL/Fl_Image.H>
#include <FL/Fl_Widget.H>

namespace tarvo::toolkit::desktop {

class PictureWidget : public Fl_Widget {
 public:
  PictureWidget(int x, int y, int w, int h);
  void SetPicture(Fl_Image* picture);
  Fl_Image* GetPicture() const { return picture_; }

 protected:
  void draw() override;

 private:
  Fl_Image* picture_ = nullptr;
};

}  // namespace tarvo::toolkit::desktop
