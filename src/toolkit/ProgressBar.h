// A progress bar. The position stays within minimum and maximum; stepping past
// the maximum starts over from the minimum, as the window system's bar does.
#pragma once

#include "toolkit/Control.h"

namespace tarvo::toolkit {

class ProgressBar : public Control {
 public:
  ProgressBar(Form& form, const ControlResource& res, const Font& font, Control* parent);

  int Min() const { return min_; }
  int Max() const { return max_; }
  int Step() const { return step_; }
  int Position() const { return position_; }
  bool Smooth() const { return smooth_; }

  void SetMin(int v) { SetRange(v, max_ < v ? v : max_); }
  void SetMax(int v) { SetRange(min_ > v ? v : min_, v); }
  void SetRange(int min, int max);
  void SetStep(int step) { step_ = step; }
  void SetPosition(int position);
  void StepIt() { StepBy(step_); }
  void StepBy(int delta);

 private:
  int min_;
  int max_;
  int step_;
  int position_;
  bool smooth_;
};

}  // namespace tarvo::toolkit
