// The desktop front-end's own pictures, embedded from assets/desktop: the
// icons of the message dialogs' kinds ("error", "warning", "information",
// "confirmation", 32 x 32) and the program's icon ("tarvo", 48 x 48).
#pragma once

#include <string_view>

#include "toolkit/MessageDialog.h"
#include "toolkit/Picture.h"

namespace tarvo::toolkit::desktop {

// Generated at build time; empty for an unknown name.
std::string_view DesktopPictureXpm(std::string_view name);

Picture DesktopPicture(std::string_view name);
// The icon of a message dialog of this kind; none for a custom dialog.
Picture DialogIcon(MsgDlgType type);
Picture ProgramIcon();

}  // namespace tarvo::toolkit::desktop
