/*
 * Holds, for each window, the controls whose font changes for Japanese and how.
 * JapaneseFontChanges hands out a window's whole list, JapaneseFontChange finds one control's
 * entry by exact name, and ApplyFontChange writes an entry onto a live control.
 */
#include "ui/JapaneseFonts.h"

#include <stdexcept>
#include <string>

#include "toolkit/Control.h"

namespace tarvo {

namespace {

// Label1, lblUpdateMsg and lblTo change only face and character set; lblMsg also drops its style;
// the two buttons drop it and go to 8 points.
constexpr FontChange kMain[] = {
    {"Label1", false, 0}, {"lblUpdateMsg", false, 0}, {"lblTo", false, 0},
    {"lblMsg", true, 0},  {"cmdUpdate", true, 8},     {"cmdClose", true, 8},
};

constexpr FontChange kUpdateConfirm[] = {
    {"Label1", true, 9}, {"Label2", true, 9}, {"Label3", true, 9},    {"Label4", true, 9},
    {"Label5", true, 9}, {"cmdOK", true, 8},  {"cmdCancel", true, 8},
};

constexpr FontChange kReboot[] = {
    {"Label1", true, 9},
    {"cmdRebootLater", true, 8},
    {"cmdRebootNow", true, 8},
};

constexpr FontChange kRebootZemo[] = {
    {"Label1", true, 9},
    {"Label2", true, 9},
    {"cmdRebootZEMONow", true, 8},
};

}  // namespace

// Each window returns its own array as a span, so the data is not copied.
std::span<const FontChange> JapaneseFontChanges(Window window) {
  switch (window) {
    case Window::kMain:
      return kMain;
    case Window::kUpdateConfirm:
      return kUpdateConfirm;
    case Window::kReboot:
      return kReboot;
    case Window::kRebootZemo:
      return kRebootZemo;
  }
  // Reached only for a value outside the four enumerators, giving an empty list.
  return {};
}

const FontChange& JapaneseFontChange(Window window, std::string_view control) {
  for (const FontChange& c : JapaneseFontChanges(window))
    if (c.control == control) return c;
  // A control that is not in the window's list throws here rather than keeping its font.
  throw std::out_of_range("no Japanese font change for " + std::string(control));
}

void ApplyFontChange(toolkit::Control& control, const FontChange& change) {
  toolkit::Font f = control.GetFont();
  f.name = std::string(kJapaneseFontName);
  f.charset = kJapaneseCharset;
  if (change.clearStyle) f.style = {};
  // The control's current font is the base, so a zero size leaves that size as it is.
  if (change.sizePoints > 0) f.SetSizePoints(change.sizePoints);
  control.SetFont(f);
}

}  // namespace tarvo
