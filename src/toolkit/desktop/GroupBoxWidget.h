// A group box: an etched frame with an optional caption in its top edge,
// holding other controls.
#pragma once

#include <FL/Fl_Group.H>

#include <string>

#include "toolkit/Font.h"

namespace tarvo::toolkit::desktop {

class GroupBoxWidget : public Fl_Group {
 public:
  GroupBoxWidget(int x, int y, int w, int h);

  void SetCaption(std::string caption);
  void SetFont(const Font& font);

 protected:
  void draw() override;

 private:
  std::string caption_;
  Font font_;
};

}  // namespace tarvo::toolkit::desktop
