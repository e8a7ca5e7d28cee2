// The update confirmation dialog: shows the drive's current and new revision
// and reports the user's choice through a byte the caller owns (1 confirm,
// 0 cancel); closing it any other way leaves the byte as it was.
#pragma once

#include <cstdint>

#include "toolkit/BitBtn.h"
#include "toolkit/Form.h"
#include "toolkit/GroupBox.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"

namespace tarvo {

class TUpdateCfm : public toolkit::Form {
 public:
  explicit TUpdateCfm(toolkit::Object* owner);

  void SetAnswerTarget(std::uint8_t* target) { answerTarget = target; }
  // Texts for a LANGUAGE value; for Japanese the fonts first.
  void Localize(int language);

  void cmdCancelClick(toolkit::Object* sender);
  void cmdOKClick(toolkit::Object* sender);

  // The controls, in declared order.
  toolkit::BitBtn* cmdCancel;
  toolkit::BitBtn* cmdOK;
  toolkit::Label* Label1;
  toolkit::Image* Image1;
  toolkit::GroupBox* GroupBox1;
  toolkit::Label* Label2;
  toolkit::Label* Label3;
  toolkit::Label* Label4;
  toolkit::Label* Label5;
  toolkit::Label* lblOldFW;
  toolkit::Label* lblNewFW;
  toolkit::Label* Label8;

 private:
  std::uint8_t* answerTarget = nullptr;
};

}  // namespace tarvo
