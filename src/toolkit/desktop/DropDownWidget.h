// A drop-down list without free text entry, drawn as the window system's
// combo box: a white field with the chosen line and an arrow button. A click
// or the space bar opens the list; the arrow keys step through the lines.
// Lines are drawn as they are (FLTK's menu conventions such as "/" and "&"
// do not apply).
#pragma once

#include <FL/Fl_Choice.H>
#include <FL/Fl_Menu_Item.H>

#include <string>
#include <vector>

#include "toolkit/Font.h"

namespace tarvo::toolkit::desktop {

class DropDownWidget : public Fl_Choice {
 public:
  DropDownWidget(int x, int y, int w, int h);

  void SetItems(const std::vector<std::string>& items);
  const std::vector<std::string>& Items() const { return texts_; }
  // -1: no line chosen.
  void SetSelected(int index);
  int Selected() const;
  void SetListFont(const Font& font);
  // Chooses a line as the user does, callback included.
  void Pick(int index);

  int handle(int event) override;

 protected:
  void draw() override;

 private:
  void RebuildMenu();

  std::vector<std::string> texts_;
  std::vector<Fl_Menu_Item> items_;
  Font font_;
};

}  // namespace tarvo::toolkit::desktop
