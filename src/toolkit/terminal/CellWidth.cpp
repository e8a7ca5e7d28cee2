#include "toolkit/terminal/CellWidth.h"

#include <algorithm>

#include "toolkit/TextMetric.h"
#include "toolkit/Utf8.h"
#include "toolkit/terminal/CellGeometry.h"

namespace tarvo::toolkit::terminal {

namespace {

bool IsZeroWidth(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) ||  // combining diacritical marks
         (c >= 0x0483 && c <= 0x0489) ||  // combining Cyrillic
         (c >= 0x0591 && c <= 0x05BD) ||  // Hebrew points
         (c >= 0x1160 && c <= 0x11FF) ||  // Hangul medial vowels and final consonants
         (c >= 0x1AB0 && c <= 0x1AFF) ||  // combining marks extended
         (c >= 0x1DC0 && c <= 0x1DFF) ||  // combining marks supplement
         (c >= 0x200B && c <= 0x200F) ||  // zero-width space, joiners, direction marks
         (c >= 0x2028 && c <= 0x202E) ||  // separators and embedding controls
         (c >= 0x2060 && c <= 0x2064) ||  // word joiner and invisible operators
         (c >= 0x20D0 && c <= 0x20FF) ||  // combining marks for symbols
         (c >= 0x302A && c <= 0x302D) ||  // ideographic tone marks
         (c >= 0x3099 && c <= 0x309A) ||  // combining kana voiced sound marks
         (c >= 0xFE00 && c <= 0xFE0F) ||  // variation selectors
         (c >= 0xFE20 && c <= 0xFE2F) ||  // combining half marks
         c == 0xFEFF ||                   // byte order mark
         (c >= 0xE0100 && c <= 0xE01EF);  // variation selectors supplement
}

}  // namespace

int CharCells(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return 0;
  if (IsZeroWidth(c)) return 0;
  return IsWide(c) ? 2 : 1;
}

int TextCells(std::string_view text) {
  int cells = 0;
  for (std::size_t pos = 0; pos < text.size();) cells += CharCells(NextCodePoint(text, pos));
  return cells;
}

std::string ClipToCells(std::string_view text, int maxCells, int* usedCells) {
  int used = 0;
  std::size_t end = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = NextCodePoint(text, pos);
    if (c == U'\n') break;
    const int w = CharCells(c);
    if (used + w > maxCells) break;
    used += w;
    end = pos;
  }
  if (usedCells) *usedCells = used;
  return std::string(text.substr(0, end));
}

Size TextPixels(std::string_view text) {
  const std::vector<std::string_view> lines = SplitLines(text);
  int widest = 0;
  for (std::string_view line : lines) widest = std::max(widest, TextCells(line));
  return ToPixels(widest, static_cast<int>(lines.size()));
}

std::vector<std::string> WrapToCells(std::string_view text, int width) {
  width = std::max(width, 1);
  std::vector<std::string> out;
  for (const std::string& line : WrapText(text, width, TextCells)) {
    std::string_view rest = line;
    while (TextCells(rest) > width) {
      int used = 0;
      std::string head = ClipToCells(rest, width, &used);
      if (head.empty()) {  // a character wider than the whole width: take it anyway
        std::size_t pos = 0;
        NextCodePoint(rest, pos);
        head = std::string(rest.substr(0, pos));
      }
      rest.remove_prefix(head.size());
      out.push_back(std::move(head));
    }
    out.emplace_back(rest);
  }
  return out;
}

}  // namespace tarvo::toolkit::terminal
