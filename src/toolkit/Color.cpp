/*
 * Turns a colour into the short name the transcripts use: system colours by their own names, four
 * plain colours by name, and any other plain colour as "#" with six hex digits.
 */
#include "toolkit/Color.h"

#include <cstdio>

namespace tarvo::toolkit {

std::string ColorName(Color c) {
  if (c.IsSystem()) {
    switch (c.AsSystem()) {
      case SystemColor::kButtonFace:
        return "btnface";
      case SystemColor::kWindowText:
        return "windowtext";
      case SystemColor::kWindow:
        return "window";
      case SystemColor::kGrayText:
        return "graytext";
    }
    return "system";
  }
  if (c == kBlack) return "black";
  if (c == kMaroon) return "maroon";
  if (c == kNavy) return "navy";
  if (c == kWhite) return "white";
  char b[16];
  // Zero-padded lower-case hex, so Rgb(255, 128, 0) gives "#ff8000".
  std::snprintf(b, sizeof b, "#%06x", static_cast<unsigned>(c.RgbValue()));
  return b;
}

}  // namespace tarvo::toolkit
