#include "toolkit/desktop/Fonts.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
// Xlib, which FLTK's drawing header brings in, has a macro of this name.
#undef DisplayCells

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "toolkit/Utf8.h"

namespace tarvo::toolkit::desktop {

namespace {

constexpr int kFaceCount = 5;

// FLTK keeps the pointers: one name per face and style, the first character
// giving the style (' ' plain, 'B' bold, 'I' italic, 'P' both).
constexpr const char* kNames[kFaceCount][4] = {
    {" Liberation Sans", "BLiberation Sans", "ILiberation Sans", "PLiberation Sans"},
    {" DejaVu Sans", "BDejaVu Sans", "IDejaVu Sans", "PDejaVu Sans"},
    {" Liberation Mono", "BLiberation Mono", "ILiberation Mono", "PLiberation Mono"},
    {" Noto Sans CJK JP", "BNoto Sans CJK JP", "INoto Sans CJK JP", "PNoto Sans CJK JP"},
    {" Noto Sans CJK TC", "BNoto Sans CJK TC", "INoto Sans CJK TC", "PNoto Sans CJK TC"},
};

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool IsKana(char32_t c) {
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) ||
         (c >= 0xFF66 && c <= 0xFF9F);
}

bool IsCjk(Face f) {
  return f == Face::kJapanese || f == Face::kChinese;
}

void Select(const Font& font, std::string_view text) {
  fl_font(FltkFont(FaceFor(font, text), font.style), font.height);
}

// Baseline below the top of a line. The CJK faces carry a tall line gap;
// their lines are set as closely as the Windows CJK faces set them: the
// ideographs' square, the baseline 0.88 of it down, and a pixel between lines.
int Baseline(const Font& font) {
  if (IsCjk(FaceFor(font, {}))) return (font.height * 88 + 50) / 100;
  Select(font, {});
  return fl_height() - fl_descent();
}

}  // namespace

Face FaceFor(const Font& font, std::string_view text) {
  if (SameName(font.name, "MS Gothic") || font.charset == kShiftJisCharset) return Face::kJapanese;
  if (font.charset == kChineseBig5Charset) return Face::kChinese;
  bool wide = false;
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t c = NextCodePoint(text, pos);
    if (IsKana(c)) return Face::kJapanese;
    wide = wide || IsWide(c);
  }
  if (wide) return Face::kChinese;
  if (SameName(font.name, "Courier New") || font.pitch == Pitch::kFixed) return Face::kMono;
  if (SameName(font.name, "Verdana")) return Face::kWideSans;
  return Face::kSans;
}

const char* FamilyOf(Face face) {
  return kNames[static_cast<int>(face)][0] + 1;
}

void RegisterFaces() {
  for (int f = 0; f < kFaceCount; ++f)
    for (int s = 0; s < 4; ++s)
      Fl::set_font(static_cast<Fl_Font>(FL_FREE_FONT + f * 4 + s), kNames[f][s]);
}

Fl_Font FltkFont(Face face, const FontStyle& style) {
  int variant = (style.bold ? 1 : 0) + (style.italic ? 2 : 0);
  return static_cast<Fl_Font>(FL_FREE_FONT + static_cast<int>(face) * 4 + variant);
}

int LineHeight(const Font& font) {
  if (IsCjk(FaceFor(font, {}))) return font.height + 1;
  Select(font, {});
  return fl_height();
}

int TextWidth(const Font& font, std::string_view line) {
  if (line.empty()) return 0;
  Select(font, line);
  return static_cast<int>(std::ceil(fl_width(line.data(), static_cast<int>(line.size()))));
}

Size MeasureText(std::string_view text, const Font& font) {
  std::vector<std::string_view> lines = SplitLines(text);
  int width = 0;
  for (std::string_view l : lines) width = std::max(width, TextWidth(font, l));
  int count = std::max<int>(1, static_cast<int>(lines.size()));
  return {width, count * LineHeight(font)};
}

void DrawLine(const Font& font, std::string_view line, int x, int top, Fl_Color color) {
  if (line.empty()) return;
  int baseline = top + Baseline(font);
  Select(font, line);
  fl_color(color);
  fl_draw(line.data(), static_cast<int>(line.size()), x, baseline);
  if (font.style.underline) UnderlinePart(font, line, 0, line.size(), x, top, color);
}

void UnderlinePart(const Font& font, std::string_view line, std::size_t from, std::size_t length,
                   int x, int top, Fl_Color color) {
  if (from >= line.size() || length == 0) return;
  int y = top + Baseline(font) + 1;
  // Measured in the face of the whole line, as it was drawn.
  Select(font, line);
  auto width = [&](std::size_t n) {
    return static_cast<int>(std::ceil(fl_width(line.data(), static_cast<int>(n))));
  };
  int left = x + width(from);
  int right = x + width(std::min(line.size(), from + length));
  fl_color(color);
  fl_line_style(FL_SOLID, 1);
  fl_xyline(left, y, right - 1);
  fl_line_style(0);
}

}  // namespace tarvo::toolkit::desktop
