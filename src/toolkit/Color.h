// Colours: plain RGB values or one of the window system's own colours, which
// each front-end resolves from its theme.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo::toolkit {

enum class SystemColor : std::uint8_t {
  kButtonFace,  // background of dialogs and buttons
  kWindowText,  // default text
  kWindow,      // background of lists and edit fields
  kGrayText,    // disabled text
};

class Color {
 public:
  constexpr Color() = default;
  static constexpr Color Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return Color(false, (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b);
  }
  static constexpr Color System(SystemColor c) {
    return Color(true, static_cast<std::uint32_t>(c));
  }

  constexpr bool IsSystem() const { return system_; }
  constexpr SystemColor AsSystem() const { return static_cast<SystemColor>(value_); }
  // 0xRRGGBB; meaningful only for plain colours.
  constexpr std::uint32_t RgbValue() const { return value_; }

  constexpr bool operator==(const Color&) const = default;

 private:
  constexpr Color(bool system, std::uint32_t value) : system_(system), value_(value) {}
  bool system_ = false;
  std::uint32_t value_ = 0;
};

inline constexpr Color kBlack = Color::Rgb(0, 0, 0);
inline constexpr Color kMaroon = Color::Rgb(128, 0, 0);
inline constexpr Color kNavy = Color::Rgb(0, 0, 128);
inline constexpr Color kWhite = Color::Rgb(255, 255, 255);
inline constexpr Color kButtonFace = Color::System(SystemColor::kButtonFace);
inline constexpr Color kWindowText = Color::System(SystemColor::kWindowText);
inline constexpr Color kWindowColor = Color::System(SystemColor::kWindow);

// A short name for transcripts and dumps: "black", "maroon", "navy", "white",
// "btnface", "windowtext", "window", "graytext", otherwise "#rrggbb".
std::string ColorName(Color c);

}  // namespace tarvo::toolkit
