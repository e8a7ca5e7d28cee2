// Display columns of text on a character terminal. East Asian wide and
// full-width characters take two columns, combining marks and zero-width
// characters none, control characters none (they are never printed), every
// other character one. The table is our own rather than the C library's
// wcwidth, so that measuring does not depend on the locale the program was
// started in; on every character the catalogue uses it agrees with the
// terminals' tables (the unit tests hold it to the C library's in a UTF-8
// locale).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/Geometry.h"

namespace tarvo::toolkit::terminal {

int CharCells(char32_t c);

// Columns of a text; line feeds count nothing.
int TextCells(std::string_view text);

// The longest start of a single line of text that fits in maxCells columns;
// a wide character that would straddle the limit is left out. usedCells, if
// given, receives the columns the result takes.
std::string ClipToCells(std::string_view text, int maxCells, int* usedCells = nullptr);

// The pixel size of a text as the terminal shows it: its widest line's
// columns and its lines in cells of CellGeometry.h, whatever the font.
Size TextPixels(std::string_view text);

// Breaks text into lines of at most `width` columns: at line feeds, after
// blanks and next to wide characters (the toolkit's word wrap), and a word
// wider than the whole width is cut where it reaches the edge.
std::vector<std::string> WrapToCells(std::string_view text, int width);

}  // namespace tarvo::toolkit::terminal
