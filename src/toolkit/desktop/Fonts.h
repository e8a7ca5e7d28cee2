// Fonts of the desktop front-end. The forms name Windows faces; each is drawn
// with an installed face found through fontconfig: a sans for "Tahoma",
// "Arial", "MS Sans Serif" (and a wider one for "Verdana"), a monospace for
// "Courier New", and Noto Sans CJK for "MS Gothic" and for any text that
// holds Chinese or Japanese characters, which the Latin faces lack.
#pragma once

#include <FL/Enumerations.H>

#include <cstddef>
#include <string_view>

#include "toolkit/Font.h"
#include "toolkit/Geometry.h"

namespace tarvo::toolkit::desktop {

enum class Face { kSans, kWideSans, kMono, kJapanese, kChinese };

// The face that draws a text in a design font. With an empty text: the face
// the font itself stands for, which sets its line height.
Face FaceFor(const Font& font, std::string_view text);
// The fontconfig family of a face.
const char* FamilyOf(Face face);

// Tells FLTK about the faces; main thread, before the first text is drawn.
void RegisterFaces();

// FLTK's font number for a face and style.
Fl_Font FltkFont(Face face, const FontStyle& style);

// Height of one line of a font; the same for every text, so that labels of
// one font line up whatever their language.
int LineHeight(const Font& font);
int TextWidth(const Font& font, std::string_view line);
// As wide as the widest line and as high as the lines, at least one.
Size MeasureText(std::string_view text, const Font& font);

// Draws one line with its top edge at `top`; underlined when the font is.
void DrawLine(const Font& font, std::string_view line, int x, int top, Fl_Color color);
// Underlines bytes [from, from + length) of a line drawn at x, top.
void UnderlinePart(const Font& font, std::string_view line, std::size_t from, std::size_t length,
                   int x, int top, Fl_Color color);

}  // namespace tarvo::toolkit::desktop
