// The restart warning dialog: Later closes it (its Close kind does so without
// the click handler) and restarts nothing; Now asks for a forced restart.
#pragma once

#include "toolkit/BitBtn.h"
#include "toolkit/Form.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"

namespace tarvo {

class TReboot : public toolkit::Form {
 public:
  explicit TReboot(toolkit::Object* owner);

  // Caption and texts for a LANGUAGE value; for Japanese the fonts first.
  void Localize(int language);

  void cmdRebootLaterClick(toolkit::Object* sender);
  // A temporary OSInfo restarts the computer; its answer is not used.
  void cmdRebootNowClick(toolkit::Object* sender);

  // The controls, in declared order.
  toolkit::Label* Label1;
  toolkit::BitBtn* cmdRebootLater;
  toolkit::BitBtn* cmdRebootNow;
  toolkit::Image* Image1;
};

}  // namespace tarvo
