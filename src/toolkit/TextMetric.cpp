/*
 * Measures and wraps text with fixed metrics, without a font library. Each code point takes one
 * cell of half the font height, rounded up; a wide character takes two cells, and a bold face adds
 * a pixel per code point. Line height is the font height plus a leading. WrapText breaks
 * paragraphs using any width function given to it.
 */
#include "toolkit/TextMetric.h"

#include <algorithm>
#include <cctype>

#include "toolkit/Utf8.h"

namespace tarvo::toolkit {

namespace {

int LineWidth(std::string_view line, const Font& font) {
  // Example: for height 13 the cell is 7, so "ab" in bold measures 7+1+7+1 = 16.
  int cell = (font.height + 1) / 2;
  int width = 0;
  for (std::size_t pos = 0; pos < line.size();) {
    char32_t c = NextCodePoint(line, pos);
    width += IsWide(c) ? 2 * cell : cell;
    if (font.style.bold) width += 1;
  }
  return width;
}

// Face names compare as the font interfaces compare them: letter case aside.
bool SameFace(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

int LineHeight(const Font& font) {
  // Arial gets a leading of 3 and every other face 2, so height 13 gives lines of 16 and 15.
  const int leading = SameFace(font.name, "Arial") ? 3 : 2;
  return font.height + leading;
}

}  // namespace

Size FixedMetricMeasure(std::string_view text, const Font& font) {
  Size s;
  auto lines = SplitLines(text);
  for (std::string_view line : lines) s.width = std::max(s.width, LineWidth(line, font));
  // The width is the widest line's width; the height grows by one line height per line.
  s.height = static_cast<int>(lines.size()) * LineHeight(font);
  return s;
}

std::vector<std::string> WrapText(std::string_view text, int maxWidth,
                                  const std::function<int(std::string_view)>& width) {
  std::vector<std::string> out;
  for (std::string_view para : SplitLines(text)) {
    // Break opportunities: after a blank, and before and after a wide character.
    std::string line;
    std::size_t lastBreak = std::string::npos;  // in line: length kept when breaking
    std::size_t pos = 0;
    bool prevWide = false;
    while (pos < para.size()) {
      std::size_t start = pos;
      char32_t c = NextCodePoint(para, pos);
      bool wide = IsWide(c);
      // A break may fall before a wide character and after one, but not at the line's start.
      if ((wide || prevWide) && !line.empty()) lastBreak = line.size();
      std::string candidate = line + std::string(para.substr(start, pos - start));
      // A break happens only before a non-blank that would overflow, and only at a known break
      // point past 0. A single word with no break point therefore stays whole and overflows.
      if (!line.empty() && c != U' ' && width(candidate) > maxWidth &&
          lastBreak != std::string::npos && lastBreak > 0) {
        std::string head = line.substr(0, lastBreak);
        while (!head.empty() && head.back() == ' ') head.pop_back();
        out.push_back(head);
        line = line.substr(lastBreak) + std::string(para.substr(start, pos - start));
        lastBreak = std::string::npos;
      } else {
        line = candidate;
      }
      // After a blank, the break point sits just past it. For example, in "ab c" it is 3, so "c"
      // moves to the next line.
      if (c == U' ') lastBreak = line.size();
      prevWide = wide;
    }
    // Each paragraph yields at least one line, which is empty for an empty paragraph.
    out.push_back(line);
  }
  return out;
}

}  // namespace tarvo::toolkit
