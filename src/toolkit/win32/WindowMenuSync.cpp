/*
 * Keeps a window's system menu matching a WindowMenu model by removing entries by position. A
 * model with more entries than the menu shows is first reverted to the standard menu, then
 * trimmed.
 */
#include "toolkit/win32/WindowMenuSync.h"

#include <cstddef>

namespace tarvo::toolkit::win32 {

namespace {

std::vector<MenuCommand> CommandsOf(const WindowMenu& menu) {
  std::vector<MenuCommand> commands;
  for (const MenuEntry& e : menu.Entries()) commands.push_back(e.command);
  return commands;
}

}  // namespace

// Walks `shown` once, matching its entries in order against `model`. For example, shown [A,B,C,D]
// and model [A,C] give [1,2]: removing position 1 leaves [A,C,D], then removing position 2 leaves
// [A,C]. Model entries with no match are not added.
std::vector<int> RemovedPositions(const std::vector<MenuCommand>& shown,
                                  const std::vector<MenuCommand>& model) {
  std::vector<int> positions;
  std::size_t kept = 0;
  for (MenuCommand command : shown) {
    if (kept < model.size() && model[kept] == command) {
      ++kept;
      continue;
    }
    // The entries behind a removed one move up: it goes at the next place.
    positions.push_back(static_cast<int>(kept));
  }
  return positions;
}

void SyncWindowMenu(HWND window, std::vector<MenuCommand>& shown, const WindowMenu& model) {
  const std::vector<MenuCommand> wanted = CommandsOf(model);
  if (wanted == shown) return;
  // Removal cannot add entries back, so the menu is reset to the standard set and `shown` to the
  // commands of a default WindowMenu, then trimmed again.
  if (wanted.size() > shown.size()) {
    // The model went back to its standard entries.
    ::GetSystemMenu(window, TRUE);
    shown = CommandsOf(WindowMenu());
  }
  if (HMENU menu = ::GetSystemMenu(window, FALSE)) {
    for (int position : RemovedPositions(shown, wanted))
      ::RemoveMenu(menu, static_cast<UINT>(position), MF_BYPOSITION);
    ::DrawMenuBar(window);
  }
  // `shown` takes the model's commands even when no system menu was obtained.
  shown = wanted;
}

}  // namespace tarvo::toolkit::win32
