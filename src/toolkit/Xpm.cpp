#include "toolkit/Xpm.h"

#include <sstream>
#include <stdexcept>

namespace tarvo::toolkit {

namespace {

std::vector<std::string> QuotedStrings(std::string_view text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < text.size()) {
    // Comments are skipped whole, so a quote inside a comment does not start a string.
    if (text.compare(i, 2, "/*") == 0) {
      std::size_t end = text.find("*/", i + 2);
      if (end == std::string_view::npos) throw std::runtime_error("xpm: unclosed comment");
      i = end + 2;
    } else if (text[i] == '"') {
      // A string ends at the next double quote; no escapes are recognised.
      std::size_t end = text.find('"', i + 1);
      if (end == std::string_view::npos) throw std::runtime_error("xpm: unclosed string");
      out.emplace_back(text.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      ++i;
    }
  }
  return out;
}

std::optional<std::uint32_t> ParseColor(const std::string& colorText, const std::string& line) {
  // "<chars> c <colour>": only the colour visual is used.
  std::istringstream in(colorText);
  std::string key, value;
  // The text is read as key and value pairs, and only the "c" visual is used. "m #000000 c
  // #FF0000" gives 0xFF0000.
  while (in >> key) {
    if (!(in >> value)) break;
    if (key != "c") continue;
    if (value == "None" || value == "none") return std::nullopt;
    // "#1A2B3C" parses as 0x1A2B3C.
    if (value.size() == 7 && value[0] == '#') return std::stoul(value.substr(1), nullptr, 16);
    throw std::runtime_error("xpm: unsupported colour in \"" + line + "\"");
  }
  throw std::runtime_error("xpm: no colour in \"" + line + "\"");
}

}  // namespace

std::optional<std::uint32_t> XpmImage::PixelAt(int x, int y) const {
  // Rows follow the values line and the colour lines. With 2 colours, row 0 is lines[3].
  const std::string& row = lines.at(1 + colors.size() + static_cast<std::size_t>(y));
  // Each pixel's code starts at x times charsPerPixel. With 2 characters per pixel, x = 3 reads
  // bytes 6 and 7.
  auto it = colors.find(row.substr(static_cast<std::size_t>(x) * charsPerPixel, charsPerPixel));
  if (it == colors.end()) throw std::runtime_error("xpm: pixel of unknown colour");
  return it->second;
}

XpmImage ParseXpm(std::string_view text) {
  XpmImage img;
  img.lines = QuotedStrings(text);
  if (img.lines.empty()) throw std::runtime_error("xpm: no values line");
  int ncolors = 0;
  std::istringstream values(img.lines[0]);
  if (!(values >> img.width >> img.height >> ncolors >> img.charsPerPixel) || img.width <= 0 ||
      img.height <= 0 || ncolors <= 0 || img.charsPerPixel <= 0)
    throw std::runtime_error("xpm: bad values line \"" + img.lines[0] + "\"");
  // A 16 by 16 picture with 3 colours needs 1 + 3 + 16 = 20 strings.
  std::size_t expected = 1 + static_cast<std::size_t>(ncolors) + img.height;
  if (img.lines.size() != expected)
    throw std::runtime_error("xpm: expected " + std::to_string(expected) + " strings, found " +
                             std::to_string(img.lines.size()));
  std::size_t cpp = static_cast<std::size_t>(img.charsPerPixel);
  for (int i = 0; i < ncolors; ++i) {
    const std::string& line = img.lines[1 + i];
    if (line.size() < cpp) throw std::runtime_error("xpm: short colour line");
    std::string key = line.substr(0, cpp);
    // Rejecting a repeated code also keeps colors.size() equal to ncolors, which PixelAt uses to
    // find the rows.
    if (img.colors.count(key)) throw std::runtime_error("xpm: colour \"" + key + "\" twice");
    img.colors[key] = ParseColor(line.substr(cpp), line);
  }
  for (int y = 0; y < img.height; ++y) {
    const std::string& row = img.lines[1 + ncolors + y];
    // At 2 characters per pixel, a row that is 16 pixels wide must be exactly 32 characters long.
    if (row.size() != cpp * img.width)
      throw std::runtime_error("xpm: row " + std::to_string(y) + " has " +
                               std::to_string(row.size()) + " characters");
    for (std::size_t x = 0; x < row.size(); x += cpp)
      if (!img.colors.count(row.substr(x, cpp)))
        throw std::runtime_error("xpm: row " + std::to_string(y) + " uses an unknown colour");
  }
  return img;
}

}  // namespace tarvo::toolkit
