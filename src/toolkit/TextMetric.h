// Measuring text for labels that size themselves.
//
// Each front-end measures with its real fonts. The headless front-end, and any
// form that exists without an application, uses the fixed metric below so
// that sizes are the same on every machine:
//   cell    = (font height + 1) / 2 pixels        (11 px fonts: 6)
//   advance = cell per character, 2 cells for an East Asian wide character,
//             plus 1 pixel per character when bold
//   line    = font height + the face's leading: 3 pixels for "Arial", 2 for
//             every other face, so that at 11 px an "Arial" line is 14 pixels
//             high and a line of "MS Sans Serif", "Tahoma", "Verdana" or
//             "MS Gothic" 13, as the forms' designed label sizes are
// A text is as wide as its widest line and as high as its lines (at least one).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/Font.h"
#include "toolkit/Geometry.h"

namespace tarvo::toolkit {

Size FixedMetricMeasure(std::string_view text, const Font& font);

// Breaks text into lines no wider than maxWidth: at line feeds, after blanks,
// and between wide characters; a single word wider than maxWidth stays whole.
// width(line) measures one line.
std::vector<std::string> WrapText(std::string_view text, int maxWidth,
                                  const std::function<int(std::string_view)>& width);

}  // namespace tarvo::toolkit
