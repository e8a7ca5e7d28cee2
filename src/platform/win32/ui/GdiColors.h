// The toolkit's colours as the window system's: plain RGB values, and its
// own colours from the system's current scheme.
#pragma once

#include "platform/ui/Color.h"
#include "platform/win32/WindowsApi.h"

namespace tarvo::platform::ui::win32 {

COLORREF ColorRefOf(Color color);

}  // namespace tarvo::platform::ui::win32
