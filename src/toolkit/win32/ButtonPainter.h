// A bitmap button as the window system's owner-drawn push button: the
// button's frame (pushed while held), its glyph left of its caption with
// both centred, the caption's accelerator underlined, a disabled button
// greyed and a default button's extra frame.
#pragma once

#include "platform/windows/WindowsApi.h"

namespace tarvo::toolkit::win32 {

struct ButtonLook {
  const wchar_t* caption;
  HFONT font;
  HBITMAP glyph;  // none: the caption alone
  bool isDefault;
};

void PaintButton(const DRAWITEMSTRUCT& item, const ButtonLook& look);

}  // namespace tarvo::toolkit::win32
