/*
 * Keeps min_ <= position_ <= max_ after every change, and calls Changed only when a value really
 * changes.
 */
#include "toolkit/ProgressBar.h"

#include <algorithm>

namespace tarvo::toolkit {

ProgressBar::ProgressBar(Form& form, const ControlResource& res, const Font& font, Control* parent)
    : Control(form, res, font, parent),
      min_(res.min),
      max_(std::max(res.min, res.max)),
      step_(res.step),
      position_(res.min),
      smooth_(res.smooth) {}

void ProgressBar::SetRange(int min, int max) {
  // An inverted range collapses onto min: SetRange(10, 5) becomes 10..10 and moves the position to
  // 10.
  if (max < min) max = min;
  if (min == min_ && max == max_) return;
  min_ = min;
  max_ = max;
  position_ = std::clamp(position_, min_, max_);
  Changed();
}

void ProgressBar::SetPosition(int position) {
  position = std::clamp(position, min_, max_);
  if (position == position_) return;
  position_ = position;
  Changed();
}

void ProgressBar::StepBy(int delta) {
  int p = position_ + delta;
  // Only overshoot wraps. With 0..100, position 95 and step 10, 105 wraps to 0. A negative delta
  // below min is clamped to min by SetPosition instead.
  if (p > max_) p = min_;
  SetPosition(p);
}

}  // namespace tarvo::toolkit
