/*
 * Keeps a drop-down list's lines and selected index, and reports each visible change to the form
 * through Changed. Only SelectByUser fires the change event, and it selects through SetItemIndex
 * first.
 */
#include "toolkit/ComboBox.h"

#include <stdexcept>

namespace tarvo::toolkit {

ComboBox::ComboBox(Form& form, const ControlResource& res, const Font& font, Control* parent)
    : Control(form, res, font, parent), itemHeight_(res.itemHeight), style_(res.comboStyle) {}

void ComboBox::ClearItems() {
  // If the list is already empty with nothing selected, it returns without asking for a redraw.
  if (items_.empty() && itemIndex_ == -1) return;
  items_.clear();
  itemIndex_ = -1;
  Changed();
}

void ComboBox::AddItem(std::string line) {
  items_.push_back(std::move(line));
  Changed();
}

void ComboBox::SetItemIndex(int index) {
  // Any out-of-range index, such as 5 in a three-line list, becomes -1 and clears the selection.
  if (index < 0 || index >= ItemCount()) index = -1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  Changed();
}

void ComboBox::SelectByUser(int index) {
  if (index < 0 || index >= ItemCount())
    throw std::out_of_range(Name() + ": no line " + std::to_string(index));
  SetItemIndex(index);
  Fire(EventKind::kChange);
}

}  // namespace tarvo::toolkit
