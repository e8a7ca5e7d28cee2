// A font as the forms describe it: a face name, a character height in pixels,
// a style, a character set and a colour.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/Color.h"

namespace tarvo::toolkit {

// Character sets, numbered as the Windows font interfaces number them.
inline constexpr std::uint8_t kAnsiCharset = 0;
inline constexpr std::uint8_t kDefaultCharset = 1;
inline constexpr std::uint8_t kShiftJisCharset = 128;
inline constexpr std::uint8_t kChineseBig5Charset = 136;

enum class Pitch : std::uint8_t { kDefault, kFixed, kVariable };

struct FontStyle {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool operator==(const FontStyle&) const = default;
};

// Screen resolution that turns points into pixels.
inline constexpr int kPixelsPerInch = 96;

struct Font {
  std::string name = "MS Sans Serif";
  int height = 11;  // character height in pixels
  FontStyle style;
  std::uint8_t charset = kDefaultCharset;
  Color color = kWindowText;
  Pitch pitch = Pitch::kDefault;

  // Size in points, rounded to the nearest whole point (11 pixels are 8 points).
  int SizePoints() const;
  void SetSizePoints(int points);

  bool operator==(const Font&) const = default;
};

// Rounds a * b / c to the nearest integer, halves away from zero.
int MulDivRound(int a, int b, int c);

}  // namespace tarvo::toolkit
