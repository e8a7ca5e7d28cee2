/*
 * Draws into the cell grid while keeping each wide character and its right-hand continuation
 * together. Every write goes through Put, which first calls Split on the cells it covers, so
 * overwriting either half of a wide character blanks the other half. Fill, Text and Box all write
 * through Put, while Restyle changes styles only. All drawing is clipped to the canvas bounds, and
 * Text and Box also to a caller's clip.
 */
#include "toolkit/terminal/Canvas.h"

#include "toolkit/Utf8.h"
#include "toolkit/terminal/CellWidth.h"

namespace tarvo::toolkit::terminal {

// String literals have static storage, so the views in the returned BoxChars stay valid.
BoxChars UnicodeBox() {
  return {"─", "│", "┌", "┐", "└", "┘"};
}

BoxChars AsciiBox() {
  return {"-", "|", "+", "+", "+", "+"};
}

// Negative sizes give an empty canvas; every cell starts as a one-column blank in the background
// style.
Canvas::Canvas(int cols, int rows, Style background)
    : cols_(cols < 0 ? 0 : cols),
      rows_(rows < 0 ? 0 : rows),
      cells_(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_),
             Cell{" ", 1, background}) {}

// The blanks are assigned as assign(1, ' '), not = " ": GCC 12 at -O3 warns
// falsely that the latter copies overlapping memory (-Wrestrict).
void Canvas::Split(int col, int row) {
  Cell& c = cells_[Index(col, row)];
  // Width 0 marks a continuation cell, so its wide character starts one column to the left.
  if (c.width == 0 && col > 0) {
    Cell& left = cells_[Index(col - 1, row)];
    left.glyph.assign(1, ' ');
    left.width = 1;
  } else if (c.width == 2 && col + 1 < cols_) {
    Cell& right = cells_[Index(col + 1, row)];
    right.glyph.assign(1, ' ');
    right.width = 1;
  }
}

void Canvas::Put(int col, int row, std::string glyph, int width, Style style) {
  Split(col, row);
  // A wide glyph also covers col + 1, which may itself be half of another wide character; callers
  // keep col + 1 inside the canvas.
  if (width == 2) Split(col + 1, row);
  Cell& c = cells_[Index(col, row)];
  c.glyph = std::move(glyph);
  c.width = width;
  c.style = style;
  // The right half gets an empty glyph, width 0 and the same style: the continuation that Split
  // recognises and RowText adds nothing for.
  if (width == 2) {
    Cell& right = cells_[Index(col + 1, row)];
    right.glyph.clear();
    right.width = 0;
    right.style = style;
  }
}

// Writes through Put rather than assigning cells, so a wide character that is half inside r is
// split cleanly.
void Canvas::Fill(const CellRect& r, Style style) {
  const CellRect area = Intersect(r, Bounds());
  for (int row = area.row; row < area.Bottom(); ++row)
    for (int col = area.col; col < area.Right(); ++col) Put(col, row, " ", 1, style);
}

int Canvas::Text(int col, int row, std::string_view text, Style style, const CellRect& clip) {
  const CellRect area = Intersect(clip, Bounds());
  const bool rowInside = row >= area.row && row < area.Bottom();
  int x = col;
  int lastCol = -1;  // the cell the last character went to, for combining marks
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const char32_t c = NextCodePoint(text, pos);
    const int w = CharCells(c);
    if (w == 0) {
      // A combining mark joins the character before it; controls are dropped.
      if (c >= 0x20 && c != 0x7F && lastCol >= 0) {
        cells_[Index(lastCol, row)].glyph.append(text.substr(start, pos - start));
      }
      continue;
    }
    if (rowInside) {
      // Example: "日a" at column 9 with the clip ending at column 10. 日 does not fit, so column 9
      // becomes a blank; x moves to 11, 'a' lies outside the clip, and Text returns 3.
      const bool fits = x >= area.col && x + w <= area.Right();
      if (fits) {
        Put(x, row, std::string(text.substr(start, pos - start)), w, style);
        lastCol = x;
      } else {
        // A wide character cut by the clip edge leaves a blank on the inside.
        for (int i = 0; i < w; ++i)
          if (x + i >= area.col && x + i < area.Right()) Put(x + i, row, " ", 1, style);
        // Marks that follow a clipped character have no cell to join, so they are dropped.
        lastCol = -1;
      }
    }
    // Columns advance even off the clip or the row, so the return value counts the whole text.
    x += w;
  }
  return x - col;
}

void Canvas::Box(const CellRect& r, const BoxChars& b, Style style, const CellRect& clip) {
  // A box smaller than 2 x 2 has no room for its corners and draws nothing.
  if (r.cols < 2 || r.rows < 2) return;
  const CellRect area = Intersect(clip, Bounds());
  // Each cell is clipped on its own, so a box partly outside the clip still draws its visible
  // edges.
  auto put = [&](int col, int row, std::string_view g) {
    if (area.Contains(col, row)) Put(col, row, std::string(g), 1, style);
  };
  for (int col = r.col + 1; col < r.Right() - 1; ++col) {
    put(col, r.row, b.horizontal);
    put(col, r.Bottom() - 1, b.horizontal);
  }
  for (int row = r.row + 1; row < r.Bottom() - 1; ++row) {
    put(r.col, row, b.vertical);
    put(r.Right() - 1, row, b.vertical);
  }
  put(r.col, r.row, b.topLeft);
  put(r.Right() - 1, r.row, b.topRight);
  put(r.col, r.Bottom() - 1, b.bottomLeft);
  put(r.Right() - 1, r.Bottom() - 1, b.bottomRight);
}

// Assigns styles directly, without Split: glyphs and widths stay unchanged, so wide pairs stay
// intact.
void Canvas::Restyle(const CellRect& r, Style style) {
  const CellRect area = Intersect(r, Bounds());
  for (int row = area.row; row < area.Bottom(); ++row)
    for (int col = area.col; col < area.Right(); ++col) cells_[Index(col, row)].style = style;
}

std::string Canvas::RowText(int row) const {
  std::string out;
  // Continuation cells hold an empty glyph and add nothing, so each wide character appears once.
  for (int col = 0; col < cols_; ++col) out += At(col, row).glyph;
  return out;
}

}  // namespace tarvo::toolkit::terminal
