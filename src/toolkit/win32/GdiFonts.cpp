/*
 * Turns toolkit fonts into GDI fonts and measures text with them. FontCache::Get searches its list
 * by name, height, style, charset and pitch. On a miss it creates the font from LogFontOf and
 * keeps it until the cache is destroyed. Measure selects that font into a screen DC.
 */
#include "toolkit/win32/GdiFonts.h"

#include <algorithm>

#include "toolkit/Utf8.h"
#include "toolkit/win32/WideText.h"

namespace tarvo::toolkit::win32 {

LOGFONTW LogFontOf(const Font& font) {
  LOGFONTW lf = {};
  // A negative height asks GDI for the character height instead of the cell height: a height of 12
  // becomes -12.
  lf.lfHeight = -font.height;
  lf.lfWeight = font.style.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = font.style.italic ? TRUE : FALSE;
  lf.lfUnderline = font.style.underline ? TRUE : FALSE;
  lf.lfCharSet = font.charset;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = DEFAULT_QUALITY;
  switch (font.pitch) {
    case Pitch::kFixed:
      lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
      break;
    case Pitch::kVariable:
      lf.lfPitchAndFamily = VARIABLE_PITCH | FF_DONTCARE;
      break;
    case Pitch::kDefault:
      lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
      break;
  }
  const std::wstring face = Widen(font.name);
  // The face is cut to leave room for the terminator, which the zeroed struct already holds.
  const std::size_t n = std::min(face.size(), std::size(lf.lfFaceName) - 1);
  std::copy_n(face.begin(), n, lf.lfFaceName);
  return lf;
}

FontCache::~FontCache() {
  for (auto& [font, handle] : fonts_) ::DeleteObject(handle);
}

HFONT FontCache::Get(const Font& font) {
  // The colour is the text's, not the font's.
  for (auto& [known, handle] : fonts_)
    if (known.name == font.name && known.height == font.height && known.style == font.style &&
        known.charset == font.charset && known.pitch == font.pitch)
      return handle;
  const LOGFONTW lf = LogFontOf(font);
  HFONT handle = ::CreateFontIndirectW(&lf);
  // When creation fails, the stock GUI font is cached under this Font, so the failed creation is
  // not tried again.
  if (!handle) handle = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  fonts_.emplace_back(font, handle);
  return handle;
}

Size FontCache::Measure(std::string_view text, const Font& font) {
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, Get(font));
  TEXTMETRICW metrics = {};
  ::GetTextMetricsW(dc, &metrics);
  const std::vector<std::string_view> lines = SplitLines(text);
  // The height is tmHeight times the number of lines, and at least one line; with tmHeight 16,
  // three lines give 48. The width is that of the widest line.
  Size size{0, metrics.tmHeight * std::max<int>(1, static_cast<int>(lines.size()))};
  for (std::string_view line : lines) {
    const std::wstring wide = Widen(line);
    SIZE extent = {0, 0};
    ::GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
    size.width = std::max<int>(size.width, extent.cx);
  }
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  return size;
}

}  // namespace tarvo::toolkit::win32
