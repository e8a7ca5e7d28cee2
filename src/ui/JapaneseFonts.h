// The font changes each window makes before it sets its Japanese texts. No
// other control changes its font, in any language.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tarvo::toolkit {
class Control;
}

namespace tarvo {

enum class Window { kMain, kUpdateConfirm, kReboot, kRebootZemo };

inline constexpr std::string_view kJapaneseFontName = "MS Gothic";
inline constexpr std::uint8_t kJapaneseCharset = 128;  // Shift-JIS

struct FontChange {
  std::string_view control;
  bool clearStyle;  // no bold, italic or underline; otherwise the style stays
  int sizePoints;   // 0: the size stays
};

std::span<const FontChange> JapaneseFontChanges(Window window);
// The change for one control; throws std::out_of_range when it has none.
const FontChange& JapaneseFontChange(Window window, std::string_view control);
// "MS Gothic", character set 128, and the change's style and size.
void ApplyFontChange(toolkit::Control& control, const FontChange& change);

}  // namespace tarvo
