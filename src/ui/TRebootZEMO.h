// The restart dialog after a successful update in visual style 1: it
// announces the success and offers a single Reboot button.
#pragma once

#include "toolkit/BitBtn.h"
#include "toolkit/Form.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"

namespace tarvo {

class TRebootZEMO : public toolkit::Form {
 public:
  explicit TRebootZEMO(toolkit::Object* owner);

  // Caption and texts for a LANGUAGE value; for Japanese the fonts first.
  void Localize(int language);

  // A temporary OSInfo restarts the computer; its answer is not used.
  void cmdRebootZEMONowClick(toolkit::Object* sender);

  // The controls, in declared order.
  toolkit::Label* Label1;
  toolkit::BitBtn* cmdRebootZEMONow;
  toolkit::Image* Image1;
  toolkit::Label* Label2;
};

}  // namespace tarvo
