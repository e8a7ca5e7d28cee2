// A picture of what a window shows: once the window is on the screen, its
// widgets drawn once more into an off-screen image, so that the picture does
// not depend on the window being uncovered.
#pragma once

#include <FL/Fl_Window.H>

#include <cstdint>
#include <vector>

namespace tarvo::toolkit::desktop {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // rows top to bottom

  std::uint32_t At(int x, int y) const;  // 0xRRGGBB
};

RgbImage CaptureWindow(Fl_Window& window);

}  // namespace tarvo::toolkit::desktop
