// The restart dialog after a successful update in visual style 1: it
// announces the success and offers a single Reboot button.
#pragma once

#include "platform/ui/BitBtn.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace tarvo {

class TRebootZEMO : public platform::ui::Form {
 public:
  explicit TRebootZEMO(platform::ui::Object* owner);

  // Caption and texts for a LANGUAGE value; for Japanese the fonts first.
  void Localize(int language);

  // A temporary OSInfo restarts the computer; its answer is not used.
  void cmdRebootZEMONowClick(platform::ui::Object* sender);

  // The controls, in declared order.
  platform::ui::Label* Label1;
  platform::ui::BitBtn* cmdRebootZEMONow;
  platform::ui::Image* Image1;
  platform::ui::Label* Label2;
};

}  // namespace tarvo
