#include "workflow/UpdateProgressLines.h"

#include <algorithm>

namespace tarvo {

namespace {
// Cursor up N lines, and clearing to the end of the line (ECMA-48), which
// every terminal the program runs in understands.
std::string CursorUp(std::size_t n) {
  return "\x1b[" + std::to_string(n) + "A";
}
constexpr const char* kClearLine = "\r\x1b[K";
}  // namespace

UpdateProgressLines::UpdateProgressLines(std::ostream& out, bool live) : out_(out), live_(live) {}

std::string UpdateProgressLines::Text(const Line& line) const {
  std::string text = line.device;
  text.append(width_ - std::min(width_, line.device.size()) + 2, ' ');
  text += line.phase;
  if (line.percent >= 0) {
    // Appended piece by piece: GCC 12 at -O3 warns falsely that " " + a
    // temporary string copies overlapping memory (-Wrestrict).
    text += ' ';
    text += std::to_string(line.percent);
    text += " %";
  }
  return text;
}

void UpdateProgressLines::Begin(const std::vector<std::string>& devices, std::string_view phase) {
  lines_.clear();
  width_ = 0;
  for (const std::string& device : devices) {
    lines_.push_back({device, std::string(phase), -1, -1});
    width_ = std::max(width_, device.size());
  }
  drawn_ = false;
  if (live_) {
    Redraw();
  } else {
    for (const Line& line : lines_) out_ << Text(line) << "\n";
    out_.flush();
  }
}

void UpdateProgressLines::Redraw() {
  if (lines_.empty()) return;
  if (drawn_) out_ << CursorUp(lines_.size());
  for (const Line& line : lines_) out_ << kClearLine << Text(line) << "\n";
  drawn_ = true;
  out_.flush();
}

void UpdateProgressLines::Show(std::size_t k, std::string_view phase, int percent) {
  if (k >= lines_.size()) return;
  Line& line = lines_[k];
  if (line.phase == phase && line.percent == percent) return;
  const bool newPhase = line.phase != phase;
  line.phase = std::string(phase);
  line.percent = percent;
  if (live_) {
    Redraw();
    return;
  }
  const int tenth = percent < 0 ? -1 : percent / 10;
  if (!newPhase && tenth == line.plainTenth) return;
  // Every tenth reached, also those passed between two looks (from 0 % for a
  // step first seen further on), and the tenth rather than the percentage in
  // between: the lines of a run are the same however the looks fall. A pass
  // that starts again shows where it stands.
  const int from = newPhase ? 0 : tenth > line.plainTenth ? line.plainTenth + 1 : tenth;
  Line shown = line;
  if (tenth < 0) out_ << Text(shown) << "\n";
  for (int t = from; t >= 0 && t <= tenth; ++t) {
    shown.percent = t * 10;
    out_ << Text(shown) << "\n";
  }
  line.plainTenth = tenth;
  out_.flush();
}

void UpdateProgressLines::End() {
  lines_.clear();
  drawn_ = false;
}

}  // namespace tarvo
