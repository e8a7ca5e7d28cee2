/*
 * Turns a toolkit Color into a COLORREF: system colours are read from the current scheme on each
 * call, and others are unpacked from 0xRRGGBB.
 */
#include "toolkit/win32/GdiColors.h"

namespace tarvo::toolkit::win32 {

COLORREF ColorRefOf(Color color) {
  if (color.IsSystem()) {
    switch (color.AsSystem()) {
      case SystemColor::kButtonFace:
        return ::GetSysColor(COLOR_BTNFACE);
      case SystemColor::kWindowText:
        return ::GetSysColor(COLOR_WINDOWTEXT);
      case SystemColor::kWindow:
        return ::GetSysColor(COLOR_WINDOW);
      case SystemColor::kGrayText:
        return ::GetSysColor(COLOR_GRAYTEXT);
    }
    // A system colour not listed above falls back to window text.
    return ::GetSysColor(COLOR_WINDOWTEXT);
  }
  const std::uint32_t rgb = color.RgbValue();
  // For example, 0x336699 becomes RGB(0x33, 0x66, 0x99).
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace tarvo::toolkit::win32
