// Forms on a model-only application that measures text as the terminal does,
// painted into a canvas the size of a terminal, and ways to find texts on it.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "toolkit/Application.h"
#include "toolkit/headless/HeadlessBackend.h"
#include "toolkit/terminal/Canvas.h"
#include "toolkit/terminal/CellWidth.h"
#include "toolkit/terminal/FormKeyboard.h"
#include "toolkit/terminal/FormPainter.h"
#include "toolkit/terminal/Theme.h"

namespace tarvo::toolkit::terminal::testing {

// The headless front-end with the terminal's text measure, so that labels
// size themselves as they do on the terminal.
class CellMeasuringBackend : public HeadlessBackend {
 public:
  Size MeasureText(std::string_view text, const Font&) const override { return TextPixels(text); }
};

inline Theme ColourTheme() {
  return Theme{ColourMode::kSixteen, true};
}

// Paints one form alone on a screen of cols x rows (the last row kept for the
// key help, as the front-end does) and returns where it went.
inline FormPlacement PaintAlone(Canvas& canvas, Form& form, FormKeyboard* keyboard = nullptr,
                                const Theme& theme = ColourTheme()) {
  const CellRect area{0, 0, canvas.Cols(), canvas.Rows() - 1};
  const FormPlacement place = PlaceForm(form, area, nullptr);
  PaintForm(canvas, theme, form, place, keyboard, true);
  return place;
}

// The whole canvas as text, one line per row, for failure messages.
inline std::string ScreenText(const Canvas& canvas) {
  std::string out;
  for (int row = 0; row < canvas.Rows(); ++row) out += canvas.RowText(row) + "\n";
  return out;
}

struct Found {
  int col = -1;  // display column
  int row = -1;
};

// Where text first appears on the canvas, by display column.
inline std::optional<Found> Find(const Canvas& canvas, std::string_view text, int fromRow = 0) {
  for (int row = fromRow; row < canvas.Rows(); ++row) {
    const std::string line = canvas.RowText(row);
    const std::size_t at = line.find(text);
    if (at != std::string::npos) return Found{TextCells(line.substr(0, at)), row};
  }
  return std::nullopt;
}

}  // namespace tarvo::toolkit::terminal::testing
