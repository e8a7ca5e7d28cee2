// A drop-down list. Its change event follows a user's choice only: selecting
// a line from the program fires nothing, so callers that need the follow-up
// call the handler themselves.
#pragma once

#include <string>
#include <vector>

#include "toolkit/Control.h"

namespace tarvo::toolkit {

class ComboBox : public Control {
 public:
  ComboBox(Form& form, const ControlResource& res, const Font& font, Control* parent);

  const std::vector<std::string>& Items() const { return items_; }
  int ItemCount() const { return static_cast<int>(items_.size()); }
  // Removes every line and the selection.
  void ClearItems();
  void AddItem(std::string line);

  // The selected line, -1 for none.
  int ItemIndex() const { return itemIndex_; }
  // Selects from the program; out of range selects nothing. No change event.
  void SetItemIndex(int index);
  // A user's choice of a line: selects it and fires the change event.
  void SelectByUser(int index);

  int ItemHeight() const { return itemHeight_; }
  ComboStyle Style() const { return style_; }

 private:
  std::vector<std::string> items_;
  int itemIndex_ = -1;
  int itemHeight_;
  ComboStyle style_;
};

}  // namespace tarvo::toolkit
