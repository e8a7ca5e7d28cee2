// A frame with an optional caption that holds other controls.
#pragma once

#include "toolkit/Control.h"

namespace tarvo::toolkit {

class GroupBox : public Control {
 public:
  using Control::Control;
};

}  // namespace tarvo::toolkit
