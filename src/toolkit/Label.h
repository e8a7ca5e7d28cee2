// A text on a form. By default it sizes itself to its text as the front-end
// measures it; a right-aligned label keeps its right edge and a centred one
// its centre. With word wrap it keeps its width and grows or shrinks in height.
#pragma once

#include <string>
#include <vector>

#include "toolkit/Control.h"

namespace tarvo::toolkit {

class Label : public Control {
 public:
  Label(Form& form, const ControlResource& res, const Font& font, Control* parent);

  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  Alignment GetAlignment() const { return alignment_; }
  void SetAlignment(Alignment a);

  // The text broken into the lines the label shows.
  std::vector<std::string> Lines() const;

 protected:
  void TextOrFontChanged() override { AdjustBounds(); }

 private:
  void AdjustBounds();

  bool autoSize_;
  bool wordWrap_;
  Alignment alignment_;
};

}  // namespace tarvo::toolkit
