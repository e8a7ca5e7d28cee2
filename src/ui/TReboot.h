// The restart warning dialog: Later closes it (its Close kind does so without
// the click handler) and restarts nothing; Now asks for a forced restart.
#pragma once

#include "platform/ui/BitBtn.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace tarvo {

class TReboot : public platform::ui::Form {
 public:
  explicit TReboot(platform::ui::Object* owner);

  // Caption and texts for a LANGUAGE value; for Japanese the fonts first.
  void Localize(int language);

  void cmdRebootLaterClick(platform::ui::Object* sender);
  // A temporary OSInfo restarts the computer; its answer is not used.
  void cmdRebootNowClick(platform::ui::Object* sender);

  // The controls, in declared order.
  platform::ui::Label* Label1;
  platform::ui::BitBtn* cmdRebootLater;
  platform::ui::BitBtn* cmdRebootNow;
  platform::ui::Image* Image1;
};

}  // namespace tarvo
