/*
 * Produces the escape bytes that take the terminal from the last canvas it was sent to the next
 * one, and keeps a copy of that canvas in shown_. With no copy, or a different size, the screen is
 * cleared and every row is sent; otherwise only rows with some changed cell are sent.
 */
#include "toolkit/terminal/ScreenWriter.h"

namespace tarvo::toolkit::terminal {

namespace {

bool RowDiffers(const Canvas& a, const Canvas& b, int row) {
  for (int col = 0; col < a.Cols(); ++col)
    if (!(a.At(col, row) == b.At(col, row))) return true;
  return false;
}

void AddColour(std::string& out, Ink ink, bool background) {
  const int i = static_cast<int>(ink);
  // A negative ink adds no colour, leaving the terminal's default.
  if (i < 0) return;
  // Inks 0 to 7 map to 30–37 or 40–47, and 8 upward to the bright 90–97 or 100–107, using the low
  // 3 bits. Foreground ink 12 gives 90 + 4 = 94.
  const int base = i < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
  out += ';';
  out += std::to_string(base + (i & 7));
}

}  // namespace

std::string ScreenWriter::Sgr(const Style& s) const {
  // Each sequence starts from 0, so no attribute from the previous cell carries over. In kNone
  // mode no colour is ever sent.
  std::string out = "\x1b[0";
  if (s.bold) out += ";1";
  if (s.dim) out += ";2";
  if (s.underline) out += ";4";
  if (s.reverse) out += ";7";
  if (mode_ == ColourMode::kSixteen) {
    AddColour(out, s.fg, false);
    AddColour(out, s.bg, true);
  }
  return out + "m";
}

std::string ScreenWriter::Update(const Canvas& next) {
  std::string out;
  const bool all = !shown_ || shown_->Cols() != next.Cols() || shown_->Rows() != next.Rows();
  if (all) out += "\x1b[0m\x1b[2J";
  for (int row = 0; row < next.Rows(); ++row) {
    if (!all && !RowDiffers(*shown_, next, row)) continue;
    out += "\x1b[" + std::to_string(row + 1) + ";1H";
    // Reset for every row, because each row starts with a cursor move and its first cell always
    // sets its style.
    std::optional<Style> current;
    for (int col = 0; col < next.Cols(); ++col) {
      const Cell& c = next.At(col, row);
      if (c.width == 0) continue;  // the terminal moved past it with the wide character
      if (!current || !(*current == c.style)) {
        out += Sgr(c.style);
        current = c.style;
      }
      out += c.glyph;
    }
  }
  // The trailing reset leaves the terminal in the plain style after each update.
  if (!out.empty()) out += "\x1b[0m";
  shown_ = next;
  return out;
}

}  // namespace tarvo::toolkit::terminal
