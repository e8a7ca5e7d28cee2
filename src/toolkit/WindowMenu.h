// The window menu of a form's title bar: Restore, Move, Size, Minimize,
// Maximize, a separator and Close. Removing the Close entry takes the close
// box with it, and the form then ignores a close request from the window
// system.
#pragma once

#include <string>
#include <vector>

namespace tarvo::toolkit {

enum class MenuCommand { kRestore, kMove, kSize, kMinimize, kMaximize, kSeparator, kClose };

struct MenuEntry {
  MenuCommand command;
  std::string caption;  // empty for the separator
};

class WindowMenu {
 public:
  WindowMenu() { Revert(); }

  const std::vector<MenuEntry>& Entries() const { return entries_; }
  // Removes the entry at a zero-based position; false when there is none.
  bool RemoveByPosition(int position);
  bool Has(MenuCommand command) const;
  // Back to the standard entries.
  void Revert();

 private:
  std::vector<MenuEntry> entries_;
};

}  // namespace tarvo::toolkit
