/*
 * Holds the title bar menu as an ordered list. A removal shifts the later entries down, so a
 * position always refers to the list as it stands now.
 */
#include "toolkit/WindowMenu.h"

namespace tarvo::toolkit {

bool WindowMenu::RemoveByPosition(int position) {
  if (position < 0 || position >= static_cast<int>(entries_.size())) return false;
  entries_.erase(entries_.begin() + position);
  return true;
}

bool WindowMenu::Has(MenuCommand command) const {
  for (const MenuEntry& e : entries_)
    if (e.command == command) return true;
  return false;
}

void WindowMenu::Revert() {
  // All seven standard entries, in order. An & marks each accelerator letter, and the Close entry
  // carries its shortcut after a tab.
  entries_ = {
      {MenuCommand::kRestore, "&Restore"},     {MenuCommand::kMove, "&Move"},
      {MenuCommand::kSize, "&Size"},           {MenuCommand::kMinimize, "Mi&nimize"},
      {MenuCommand::kMaximize, "Ma&ximize"},   {MenuCommand::kSeparator, ""},
      {MenuCommand::kClose, "&Close\tAlt+F4"},
  };
}

}  // namespace tarvo::toolkit
