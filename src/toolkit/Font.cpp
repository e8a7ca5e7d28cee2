/*
 * Converts between pixel heights and points at kPixelsPerInch, using rounded integer arithmetic.
 */
#include "toolkit/Font.h"

#include <cstdint>

namespace tarvo::toolkit {

int MulDivRound(int a, int b, int c) {
  std::int64_t p = static_cast<std::int64_t>(a) * b;
  std::int64_t half = c / 2;
  // For 11 pixels: 792 plus 48 is 840, and 840 / 96 truncates to 8 points.
  return static_cast<int>(p >= 0 ? (p + half) / c : (p - half) / c);
}

int Font::SizePoints() const {
  return MulDivRound(height, 72, kPixelsPerInch);
}

void Font::SetSizePoints(int points) {
  height = MulDivRound(points, kPixelsPerInch, 72);
}

}  // namespace tarvo::toolkit
