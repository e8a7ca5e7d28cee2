// A progress bar: a sunken trough filled from the left in the highlight
// colour, as one smooth bar or as separate blocks.
#pragma once

#include <FL/Fl_Widget.H>

namespace tarvo::toolkit::desktop {

class ProgressWidget : public Fl_Widget {
 public:
  ProgressWidget(int x, int y, int w, int h);

  void SetState(int min, int max, int position, bool smooth);
  // Width of the filled part inside the trough.
  int FilledWidth() const;

 protected:
  void draw() override;

 private:
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  bool smooth_ = false;
};

}  // namespace tarvo::toolkit::desktop
