// Fonts by their design names: a font of the forms becomes a GDI font of that
// face, character height, style and character set ("MS Gothic" with the
// Japanese character set, "Tahoma", ...). The system substitutes a face it
// does not have.
#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "platform/windows/WindowsApi.h"
#include "toolkit/Font.h"
#include "toolkit/Geometry.h"

namespace tarvo::toolkit::win32 {

// The logical font of a toolkit font: the height is the character height
// (negative in GDI terms).
LOGFONTW LogFontOf(const Font& font);

// Made once per font, released with the cache. Main thread only.
class FontCache {
 public:
  FontCache() = default;
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  HFONT Get(const Font& font);
  // Size of a text in a font; line feeds break lines; an empty text is one
  // line high.
  Size Measure(std::string_view text, const Font& font);

 private:
  std::vector<std::pair<Font, HFONT>> fonts_;
};

}  // namespace tarvo::toolkit::win32
