/*
 * Label keeps the auto-size, word-wrap and alignment settings. The setters that change layout call
 * AdjustBounds, which measures through the owning form's MeasureText and writes the new bounds.
 * Lines either splits the caption at its breaks or wraps it to the current width.
 */
#include "toolkit/Label.h"

#include "toolkit/Form.h"
#include "toolkit/TextMetric.h"
#include "toolkit/Utf8.h"

namespace tarvo::toolkit {

Label::Label(Form& form, const ControlResource& res, const Font& font, Control* parent)
    : Control(form, res, font, parent),
      autoSize_(res.autoSize),
      wordWrap_(res.wordWrap),
      alignment_(res.alignment) {}

// This setter re-adjusts even when the value is unchanged, and turning auto-size off keeps the
// current bounds.
void Label::SetAutoSize(bool v) {
  autoSize_ = v;
  AdjustBounds();
}

void Label::SetWordWrap(bool v) {
  if (v == wordWrap_) return;
  wordWrap_ = v;
  Changed();
  AdjustBounds();
}

void Label::SetAlignment(Alignment a) {
  if (a == alignment_) return;
  alignment_ = a;
  Changed();
}

std::vector<std::string> Label::Lines() const {
  const Form& form = OwnerForm();
  if (!wordWrap_) {
    std::vector<std::string> out;
    for (std::string_view l : SplitLines(Caption())) out.emplace_back(l);
    return out;
  }
  return WrapText(Caption(), Width(),
                  [&](std::string_view line) { return form.MeasureText(line, GetFont()).width; });
}

void Label::AdjustBounds() {
  if (!autoSize_) return;
  const Form& form = OwnerForm();
  Rect r = Bounds();
  if (wordWrap_) {
    int lines = static_cast<int>(Lines().size());
    // Measuring the empty string gives one line's height, so three wrapped lines in a font whose
    // empty measure is 16 high give a height of 48.
    r.height = lines * form.MeasureText("", GetFont()).height;
  } else {
    Size s = form.MeasureText(Caption(), GetFont());
    // With left 10, width 100 and text 60 wide, right alignment moves left to 50, keeping the
    // right edge at 110, and centring moves it to 30, keeping the centre at 60.
    if (alignment_ == Alignment::kRight) r.left += r.width - s.width;
    if (alignment_ == Alignment::kCenter) r.left += (r.width - s.width) / 2;
    r.width = s.width;
    r.height = s.height;
  }
  SetBounds(r);
}

}  // namespace tarvo::toolkit
