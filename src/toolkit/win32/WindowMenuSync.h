// The window menu of a form's window follows the form's model of it. Both
// start with the standard entries; each entry the model loses is removed from
// the window's menu at the same position (GetSystemMenu without revert, then
// RemoveMenu with MF_BYPOSITION), and a model back at its standard entries
// reverts the window's menu. Without its Close entry the window's close box
// is disabled by the system. Entries the system adds after the standard ones
// are left alone.
#pragma once

#include <vector>

#include "platform/windows/WindowsApi.h"
#include "toolkit/WindowMenu.h"

namespace tarvo::toolkit::win32 {

// The positions at which entries of `shown` go, in the order of removal, to
// leave `model` (which keeps the rest in order).
std::vector<int> RemovedPositions(const std::vector<MenuCommand>& shown,
                                  const std::vector<MenuCommand>& model);

// `shown`: what the window's menu holds now, as the last call left it.
void SyncWindowMenu(HWND window, std::vector<MenuCommand>& shown, const WindowMenu& model);

}  // namespace tarvo::toolkit::win32
