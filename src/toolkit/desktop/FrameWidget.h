// A bevel: a frame (two lines, etched in or out) or a box (one sunken or
// raised edge) around other controls. It draws nothing inside.
#pragma once

#include <FL/Fl_Widget.H>

#include "toolkit/FormResource.h"

namespace tarvo::toolkit::desktop {

class FrameWidget : public Fl_Widget {
 public:
  FrameWidget(int x, int y, int w, int h);
  void SetShape(BevelShape shape, BevelStyle style);

 protected:
  void draw() override;
};

}  // namespace tarvo::toolkit::desktop
