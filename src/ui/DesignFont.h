// Shorthand for the fonts of the form resources.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/Font.h"

namespace tarvo {

inline constexpr platform::ui::FontStyle kPlain{};
inline constexpr platform::ui::FontStyle kBold{.bold = true};
inline constexpr platform::ui::FontStyle kBoldUnderline{.bold = true, .underline = true};

inline platform::ui::Font DesignFont(std::string_view name, int height,
                                     platform::ui::FontStyle style, platform::ui::Color color,
                                     platform::ui::Pitch pitch = platform::ui::Pitch::kDefault) {
  platform::ui::Font f;
  f.name = std::string(name);
  f.height = height;
  f.style = style;
  f.color = color;
  f.pitch = pitch;
  return f;
}

// The default font of every form: "MS Sans Serif", 11 pixels.
inline platform::ui::Font FormFont() {
  return DesignFont("MS Sans Serif", 11, kPlain, platform::ui::kWindowText);
}

}  // namespace tarvo
