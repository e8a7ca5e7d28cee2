// A frame with an optional caption that holds other controls.
#pragma once

#include "platform/ui/Control.h"

namespace tarvo::platform::ui {

class GroupBox : public Control {
 public:
  using Control::Control;
};

}  // namespace tarvo::platform::ui
