/*
 * Converts form pixel coordinates to terminal cells with one rounding rule, RoundDiv, applied to
 * each edge separately. ToCells rounds both edges of a rectangle, so neighbouring controls share a
 * cell edge. CentreIn and Intersect then place and clip cell rectangles.
 */
#include "toolkit/terminal/CellGeometry.h"

#include <algorithm>

namespace tarvo::toolkit::terminal {

int RoundDiv(int pixels, int unit) {
  // floor((2p + u) / 2u), with a floor that also holds for negative values.
  const int num = 2 * pixels + unit;
  const int den = 2 * unit;
  int q = num / den;
  // C++ division truncates towards zero, so an inexact negative quotient is moved down. For -10 px
  // in 6 px columns, num is -14 and den is 12: q goes from -1 to -2, so -1.67 rounds to -2. For 9
  // px, 24/12 gives 2, so 1.5 rounds up.
  if (num % den != 0 && num < 0) --q;
  return q;
}

int ColumnOf(int xPixels) {
  return RoundDiv(xPixels, kColumnPixels);
}

int RowOf(int yPixels) {
  return RoundDiv(yPixels, kRowPixels);
}

CellRect ToCells(const Rect& px) {
  CellRect r;
  r.col = ColumnOf(px.left);
  r.row = RowOf(px.top);
  // The edges are rounded, not the width: left 10 and width 3 give columns 2 and 2, and the max
  // keeps one cell.
  r.cols = std::max(1, ColumnOf(px.left + px.width) - r.col);
  r.rows = std::max(1, RowOf(px.top + px.height) - r.row);
  return r;
}

Size ToPixels(int cols, int rows) {
  return {cols * kColumnPixels, rows * kRowPixels};
}

Size WindowCells(int clientWidthPixels, int clientHeightPixels) {
  return {std::max(1, ColumnOf(clientWidthPixels)) + 2, std::max(1, RowOf(clientHeightPixels)) + 2};
}

CellRect CentreIn(Size size, const CellRect& area, const CellRect& screen) {
  CellRect r{area.col + (area.cols - size.width) / 2, area.row + (area.rows - size.height) / 2,
             size.width, size.height};
  // The min comes before the max, so a box larger than the screen ends at the screen's top left
  // corner rather than off it.
  r.col = std::min(r.col, screen.Right() - r.cols);
  r.row = std::min(r.row, screen.Bottom() - r.rows);
  r.col = std::max(r.col, screen.col);
  r.row = std::max(r.row, screen.row);
  return r;
}

CellRect Intersect(const CellRect& a, const CellRect& b) {
  const int col = std::max(a.col, b.col);
  const int row = std::max(a.row, b.row);
  const int right = std::min(a.Right(), b.Right());
  const int bottom = std::min(a.Bottom(), b.Bottom());
  // An empty result keeps the clamped corner with zero size, so loops over it run no times.
  if (right <= col || bottom <= row) return {col, row, 0, 0};
  return {col, row, right - col, bottom - row};
}

}  // namespace tarvo::toolkit::terminal
