// Reading the XPM pictures of the assets folder: the C-array form of XPM 3,
// one character per pixel or more, colours as #rrggbb or None.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::toolkit {

struct XpmImage {
  int width = 0;
  int height = 0;
  int charsPerPixel = 1;
  // The quoted strings of the file in order: values, colours, rows. A desktop
  // front-end hands these to its own XPM reader.
  std::vector<std::string> lines;
  std::map<std::string, std::optional<std::uint32_t>> colors;  // none: transparent

  // Colour of a pixel as 0xRRGGBB; none when transparent.
  std::optional<std::uint32_t> PixelAt(int x, int y) const;
};

// Throws std::runtime_error naming what is wrong with the text.
XpmImage ParseXpm(std::string_view text);

}  // namespace tarvo::toolkit
