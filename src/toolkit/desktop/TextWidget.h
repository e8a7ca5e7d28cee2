// Lines of text in a design font: the labels of the forms and the text of the
// message dialogs. The text is drawn as it is; FLTK's label conventions ("@"
// symbols, "&" marks) do not apply.
#pragma once

#include <FL/Fl_Widget.H>

#include <string>
#include <vector>

#include "toolkit/Font.h"
#include "toolkit/FormResource.h"

namespace tarvo::toolkit::desktop {

class TextWidget : public Fl_Widget {
 public:
  TextWidget(int x, int y, int w, int h);

  void SetLines(std::vector<std::string> lines);
  const std::vector<std::string>& Lines() const { return lines_; }
  void SetFont(const Font& font);
  const Font& GetFont() const { return font_; }
  void SetAlignment(Alignment alignment);

 protected:
  void draw() override;

 private:
  std::vector<std::string> lines_;
  Font font_;
  Alignment alignment_ = Alignment::kLeft;
};

}  // namespace tarvo::toolkit::desktop
