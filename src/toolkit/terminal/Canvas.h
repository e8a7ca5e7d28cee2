// The picture of the whole terminal as a grid of cells, drawn afresh for
// every paint and then compared with the last one sent (ScreenWriter). Each
// cell holds one character (with any combining marks after it), how many
// columns it takes, and its style; the cell to the right of a wide character
// is its continuation. Drawing keeps the grid consistent: a wide character
// never straddles a clip edge and never leaves half of itself behind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/terminal/CellGeometry.h"

namespace tarvo::toolkit::terminal {

// The sixteen ANSI colours; kDefault is the terminal's own.
enum class Ink : std::int8_t {
  kDefault = -1,
  kBlack = 0,
  kMaroon = 1,
  kGreen = 2,
  kOlive = 3,
  kNavy = 4,
  kPurple = 5,
  kTeal = 6,
  kSilver = 7,
  kGrey = 8,
  kRed = 9,
  kLime = 10,
  kYellow = 11,
  kBlue = 12,
  kFuchsia = 13,
  kAqua = 14,
  kWhite = 15,
};

struct Style {
  Ink fg = Ink::kDefault;
  Ink bg = Ink::kDefault;
  bool bold = false;
  bool dim = false;
  bool underline = false;
  bool reverse = false;
  bool operator==(const Style&) const = default;
};

struct Cell {
  std::string glyph = " ";  // empty for the right half of a wide character
  int width = 1;            // 1, 2, or 0 for the right half of a wide character
  Style style;
  bool operator==(const Cell&) const = default;
};

// Line and corner characters of a box.
struct BoxChars {
  std::string_view horizontal, vertical, topLeft, topRight, bottomLeft, bottomRight;
};
BoxChars UnicodeBox();
BoxChars AsciiBox();

class Canvas {
 public:
  Canvas() = default;
  Canvas(int cols, int rows, Style background = {});

  int Cols() const { return cols_; }
  int Rows() const { return rows_; }
  CellRect Bounds() const { return {0, 0, cols_, rows_}; }
  const Cell& At(int col, int row) const { return cells_[Index(col, row)]; }

  // Blanks every cell of r (inside the canvas) in this style.
  void Fill(const CellRect& r, Style style);
  // Writes one line of text from (col, row), clipped to clip and the canvas;
  // line feeds and control characters are skipped. Returns the columns taken,
  // counted from col, including those clipped away on the left.
  int Text(int col, int row, std::string_view text, Style style, const CellRect& clip);
  int Text(int col, int row, std::string_view text, Style style) {
    return Text(col, row, text, style, Bounds());
  }
  // A frame on the edges of r, clipped to clip.
  void Box(const CellRect& r, const BoxChars& chars, Style style, const CellRect& clip);
  // Changes the style of the cells of r, keeping their characters.
  void Restyle(const CellRect& r, Style style);

  // The characters of a row as plain text, the right halves of wide characters
  // left out: what a terminal shows on that line. Trailing blanks are kept.
  std::string RowText(int row) const;

 private:
  int Index(int col, int row) const { return row * cols_ + col; }
  void Put(int col, int row, std::string glyph, int width, Style style);
  // Turns the other half of a wide character that (col, row) cuts into a blank.
  void Split(int col, int row);

  int cols_ = 0;
  int rows_ = 0;
  std::vector<Cell> cells_;
};

}  // namespace tarvo::toolkit::terminal
