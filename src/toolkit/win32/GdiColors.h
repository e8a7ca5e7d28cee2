// The toolkit's colours as the window system's: plain RGB values, and its
// own colours from the system's current scheme.
#pragma once

#include "platform/windows/WindowsApi.h"
#include "toolkit/Color.h"

namespace tarvo::toolkit::win32 {

COLORREF ColorRefOf(Color color);

}  // namespace tarvo::toolkit::win32
