// Brings a terminal from the picture it shows to a new one with as few bytes
// as is simple: every row that differs is rewritten whole, from its first
// column (so wide characters never meet half-drawn neighbours), with SGR
// attributes switched only where the style changes. The terminal must have
// automatic margins off, so that the last column can be written.
#pragma once

#include <optional>
#include <string>

#include "toolkit/terminal/Canvas.h"

namespace tarvo::toolkit::terminal {

enum class ColourMode {
  kNone,     // bold, dim, underline and reverse only
  kSixteen,  // the ANSI colours
};

class ScreenWriter {
 public:
  explicit ScreenWriter(ColourMode mode) : mode_(mode) {}

  ColourMode Mode() const { return mode_; }
  // The bytes that show `next`; everything is drawn again after Forget or a
  // change of size.
  std::string Update(const Canvas& next);
  // The terminal shows something else now (after a resize, or on start).
  void Forget() { shown_.reset(); }

  // The SGR sequence that sets a style from the plain one: "\x1b[0;1;34;47m".
  std::string Sgr(const Style& style) const;

 private:
  ColourMode mode_;
  std::optional<Canvas> shown_;
};

}  // namespace tarvo::toolkit::terminal
