// The update confirmation dialog: shows the drive's current and new revision
// and reports the user's choice through a byte the caller owns (1 confirm,
// 0 cancel); closing it any other way leaves the byte as it was.
#pragma once

#include <cstdint>

#include "platform/ui/BitBtn.h"
#include "platform/ui/Form.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace tarvo {

class TUpdateCfm : public platform::ui::Form {
 public:
  explicit TUpdateCfm(platform::ui::Object* owner);

  void SetAnswerTarget(std::uint8_t* target) { answerTarget = target; }
  // Texts for a LANGUAGE value; for Japanese the fonts first.
  void Localize(int language);

  void cmdCancelClick(platform::ui::Object* sender);
  void cmdOKClick(platform::ui::Object* sender);

  // The controls, in declared order.
  platform::ui::BitBtn* cmdCancel;
  platform::ui::BitBtn* cmdOK;
  platform::ui::Label* Label1;
  platform::ui::Image* Image1;
  platform::ui::GroupBox* GroupBox1;
  platform::ui::Label* Label2;
  platform::ui::Label* Label3;
  platform::ui::Label* Label4;
  platform::ui::Label* Label5;
  platform::ui::Label* lblOldFW;
  platform::ui::Label* lblNewFW;
  platform::ui::Label* Label8;

 private:
  std::uint8_t* answerTarget = nullptr;
};

}  // namespace tarvo
