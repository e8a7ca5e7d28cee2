// How form pixels become terminal cells. One rule for every form and control:
// a column is 6 pixels wide and a row 12 pixels high, and each edge of a
// rectangle is rounded to the nearest cell (halves up), so controls that touch
// in pixels touch in cells. 6 pixels is the character cell of the forms' 11-pixel
// fonts, so texts take about as much room as on the desktop; 12 pixels keep
// the progress frame's label, bar and borders on rows of their own. The main
// window (client area 466 x 140) becomes 78 x 12 cells, 80 x 14 with its frame.
#pragma once

#include "toolkit/Geometry.h"

namespace tarvo::toolkit::terminal {

inline constexpr int kColumnPixels = 6;
inline constexpr int kRowPixels = 12;

// A rectangle of cells; col and row may be negative before clipping.
struct CellRect {
  int col = 0;
  int row = 0;
  int cols = 0;
  int rows = 0;

  int Right() const { return col + cols; }   // one past the last column
  int Bottom() const { return row + rows; }  // one past the last row
  bool Empty() const { return cols <= 0 || rows <= 0; }
  bool Contains(int c, int r) const { return c >= col && c < Right() && r >= row && r < Bottom(); }
  bool operator==(const CellRect&) const = default;
};

// pixels / unit rounded to the nearest integer, halves up (also below zero).
int RoundDiv(int pixels, int unit);

int ColumnOf(int xPixels);
int RowOf(int yPixels);

// The cells of a pixel rectangle: rounded edges, at least one cell each way.
CellRect ToCells(const Rect& pixels);

// Pixels of a cell size, for text measuring: the inverse of ToCells.
Size ToPixels(int cols, int rows);

// Outer cells of a window whose client area has these pixel sizes: the client
// cells plus one column each side and one row above (caption) and below.
Size WindowCells(int clientWidthPixels, int clientHeightPixels);

// Where a box of `size` cells sits centred in `area`, then moved inside
// `screen` as far as it fits (its top left corner is never off the screen).
CellRect CentreIn(Size size, const CellRect& area, const CellRect& screen);

// The part of a inside b; empty when they do not meet.
CellRect Intersect(const CellRect& a, const CellRect& b);

}  // namespace tarvo::toolkit::terminal
