// Shorthand for the fonts of the form resources.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/Font.h"

namespace tarvo {

inline constexpr toolkit::FontStyle kPlain{};
inline constexpr toolkit::FontStyle kBold{.bold = true};
inline constexpr toolkit::FontStyle kBoldUnderline{.bold = true, .underline = true};

inline toolkit::Font DesignFont(std::string_view name, int height, toolkit::FontStyle style,
                                toolkit::Color color,
                                toolkit::Pitch pitch = toolkit::Pitch::kDefault) {
  toolkit::Font f;
  f.name = std::string(name);
  f.height = height;
  f.style = style;
  f.color = color;
  f.pitch = pitch;
  return f;
}

// The default font of every form: "MS Sans Serif", 11 pixels.
inline toolkit::Font FormFont() {
  return DesignFont("MS Sans Serif", 11, kPlain, toolkit::kWindowText);
}

}  // namespace tarvo
