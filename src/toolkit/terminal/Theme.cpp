/*
 * Turns the forms' colours and fonts into terminal styles. NearestInk picks one of sixteen ANSI
 * colours, and each Theme method returns the style for one kind of drawing. Each method has a
 * colour version and a fallback built from bold, underline, reverse and dim for when colour is
 * off.
 */
#include "toolkit/terminal/Theme.h"

#include <array>
#include <cstdint>

namespace tarvo::toolkit::terminal {

namespace {

// Channel values from 0 to 255 for one palette entry.
struct Rgb {
  int r, g, b;
};

// The sixteen colours in ANSI order, with the desktop's values.
constexpr std::array<Rgb, 16> kPalette{{{0, 0, 0},
                                        {128, 0, 0},
                                        {0, 128, 0},
                                        {128, 128, 0},
                                        {0, 0, 128},
                                        {128, 0, 128},
                                        {0, 128, 128},
                                        {192, 192, 192},
                                        {128, 128, 128},
                                        {255, 0, 0},
                                        {0, 255, 0},
                                        {255, 255, 0},
                                        {0, 0, 255},
                                        {255, 0, 255},
                                        {0, 255, 255},
                                        {255, 255, 255}}};

}  // namespace

// System colours map through a fixed table, and any other system colour gives black. An RGB colour
// takes the palette entry with the least squared distance, the first on a tie. For (200, 30, 30),
// maroon is 5184 + 900 + 900 = 6984 and red is 3025 + 900 + 900 = 4825, so red wins.
Ink NearestInk(Color c) {
  if (c.IsSystem()) {
    switch (c.AsSystem()) {
      case SystemColor::kButtonFace:
        return Ink::kSilver;
      case SystemColor::kWindowText:
        return Ink::kBlack;
      case SystemColor::kWindow:
        return Ink::kWhite;
      case SystemColor::kGrayText:
        return Ink::kGrey;
    }
    return Ink::kBlack;
  }
  const std::uint32_t v = c.RgbValue();
  // Red comes from bits 16 to 23, green from bits 8 to 15 and blue from bits 0 to 7.
  const int r = static_cast<int>((v >> 16) & 0xFF);
  const int g = static_cast<int>((v >> 8) & 0xFF);
  const int b = static_cast<int>(v & 0xFF);
  int best = 0;
  // -1 means no entry has been measured yet, so the first entry always wins the first comparison.
  long bestDistance = -1;
  for (int i = 0; i < 16; ++i) {
    const Rgb& p = kPalette[static_cast<std::size_t>(i)];
    const long d = static_cast<long>(r - p.r) * (r - p.r) + static_cast<long>(g - p.g) * (g - p.g) +
                   static_cast<long>(b - p.b) * (b - p.b);
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  // Palette index i becomes Ink value i.
  return static_cast<Ink>(best);
}

Style Theme::Desktop() const {
  return {};
}

// Black text on the nearest colour to the form's background; the terminal's default colours
// without colour.
Style Theme::Face(Color background) const {
  if (!Colour()) return {};
  return {.fg = Ink::kBlack, .bg = NearestInk(background)};
}

Style Theme::Caption(bool active) const {
  // Without colour only the active caption is reversed, so the active window still stands out.
  if (!Colour()) return {.bold = true, .reverse = active};
  return {.fg = Ink::kWhite, .bg = active ? Ink::kNavy : Ink::kGrey, .bold = true};
}

Style Theme::FrameLine(Color background) const {
  if (!Colour()) return {};
  return {.fg = Ink::kGrey, .bg = NearestInk(background)};
}

// Bold and underline come from the font in both modes. Disabled text is grey in colour and dim
// without it. If the ink would equal the background, black is used instead: silver text on a
// silver button face comes out black.
Style Theme::Text(const Font& font, Color background, bool enabled) const {
  Style s{.bold = font.style.bold, .underline = font.style.underline};
  if (Colour()) {
    s.fg = enabled ? NearestInk(font.color) : Ink::kGrey;
    s.bg = NearestInk(background);
    // Text in the face's own colour would vanish.
    if (s.fg == s.bg) s.fg = Ink::kBlack;
  } else {
    s.dim = !enabled;
  }
  return s;
}

// The focused field uses the same white on navy as a highlighted list line and a focused button.
Style Theme::Field(bool focused) const {
  if (!Colour()) return {.underline = !focused, .reverse = focused};
  return focused ? Style{.fg = Ink::kWhite, .bg = Ink::kNavy}
                 : Style{.fg = Ink::kBlack, .bg = Ink::kWhite};
}

Style Theme::ListLine(bool highlighted) const {
  if (!Colour()) return {.reverse = highlighted};
  return highlighted ? Style{.fg = Ink::kWhite, .bg = Ink::kNavy}
                     : Style{.fg = Ink::kBlack, .bg = Ink::kWhite};
}

// Focus takes precedence over default, so a focused default button shows < and >.
ButtonEdges ButtonEdgesOf(bool focused, bool isDefault) {
  if (focused) return {"<", ">"};
  if (isDefault) return {"[[", "]]"};
  return {"[", "]"};
}

// Focus colours apply only to an enabled button; a disabled focused one keeps the text style.
Style Theme::Button(const Font& font, Color background, bool enabled, bool focused) const {
  Style s = Text(font, background, enabled);
  if (focused && enabled) {
    if (Colour()) {
      s.fg = Ink::kWhite;
      s.bg = Ink::kNavy;
    } else {
      s.reverse = true;
    }
  }
  return s;
}

// The filled part is navy on white, and the empty part silver on the same white.
Style Theme::BarFilled() const {
  if (!Colour()) return {};
  return {.fg = Ink::kNavy, .bg = Ink::kWhite};
}

Style Theme::BarEmpty() const {
  // Without colour the filled part has no attributes and the empty part is dim, so the bar reads
  // by brightness alone.
  if (!Colour()) return {.dim = true};
  return {.fg = Ink::kSilver, .bg = Ink::kWhite};
}

// Without colour the key help is a reversed bar.
Style Theme::StatusLine() const {
  if (!Colour()) return {.reverse = true};
  return {.fg = Ink::kBlack, .bg = Ink::kSilver};
}

// Maroon with bold white, or bold reverse without colour, to set the front-end's own messages
// apart from the forms.
Style Theme::Notice() const {
  if (!Colour()) return {.bold = true, .reverse = true};
  return {.fg = Ink::kWhite, .bg = Ink::kMaroon, .bold = true};
}

// Without colour the requested inks are ignored and every icon gets bold reverse.
Style Theme::Icon(Ink fg, Ink bg) const {
  if (!Colour()) return {.bold = true, .reverse = true};
  return {.fg = fg, .bg = bg, .bold = true};
}

}  // namespace tarvo::toolkit::terminal
