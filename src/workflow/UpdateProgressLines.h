// The progress of `tarvo --update` on standard error, one drive per line. On
// a terminal the lines stay in place and are rewritten as the drives go on
// ("/dev/sr0  writing and verifying 45 %"); elsewhere (a log file, a
// configuration-management engine) a plain line is added whenever a drive
// enters another step and at every tenth per cent of its blocks.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class UpdateProgressLines {
 public:
  // `live`: rewrite the lines in place (the stream is a terminal).
  UpdateProgressLines(std::ostream& out, bool live);

  // The drives being written, in order; each starts at `phase`.
  void Begin(const std::vector<std::string>& devices, std::string_view phase);
  // Drive k is at `phase`, `percent` of its blocks (negative: the step has
  // no percentage). Writes what changed.
  void Show(std::size_t k, std::string_view phase, int percent);
  // The last state stays on the screen; the cursor goes below it.
  void End();

 private:
  struct Line {
    std::string device;
    std::string phase;
    int percent = -1;
    int plainTenth = -1;  // the last tenth a plain line was written for
  };
  std::string Text(const Line& line) const;
  void Redraw();

  std::ostream& out_;
  bool live_;
  bool drawn_ = false;
  std::size_t width_ = 0;  // of the device column
  std::vector<Line> lines_;
};

}  // namespace tarvo
