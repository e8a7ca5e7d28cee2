/*
 * Turns XPM pictures into RGBA FLTK images. PicturePixels parses a picture and cuts out one part,
 * and Embossed derives the disabled look from those pixels. PictureImages caches each result under
 * the picture data's address, the part and a disabled flag, so each image is built once.
 */
#include "toolkit/desktop/PictureImages.h"

#include <stdexcept>
#include <string>

#include "toolkit/Xpm.h"

namespace tarvo::toolkit::desktop {

std::uint32_t RgbaPixels::At(int x, int y) const {
  // at() throws when the point's first byte lies past the buffer.
  const std::uint8_t* p = &rgba.at((static_cast<std::size_t>(y) * width + x) * 4);
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

RgbaPixels PicturePixels(const Picture& picture, int index, int parts) {
  XpmImage xpm = ParseXpm(picture.xpm);
  // A 64-pixel-wide strip in 4 parts gives part 2 the columns 32 to 47; a width that does not
  // split evenly is rejected.
  if (parts < 1 || index < 0 || index >= parts || xpm.width % parts != 0)
    throw std::runtime_error("picture " + std::string(picture.name) + " has no part " +
                             std::to_string(index) + " of " + std::to_string(parts));
  RgbaPixels out;
  out.width = xpm.width / parts;
  out.height = xpm.height;
  out.rgba.reserve(static_cast<std::size_t>(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      std::optional<std::uint32_t> c = xpm.PixelAt(index * out.width + x, y);
      // A pixel with no colour becomes transparent black.
      std::uint32_t v = c.value_or(0);
      out.rgba.push_back(static_cast<std::uint8_t>(v >> 16));
      out.rgba.push_back(static_cast<std::uint8_t>(v >> 8));
      out.rgba.push_back(static_cast<std::uint8_t>(v));
      out.rgba.push_back(c ? 255 : 0);
    }
  }
  return out;
}

RgbaPixels Embossed(const RgbaPixels& in) {
  RgbaPixels out;
  out.width = in.width;
  out.height = in.height;
  out.rgba.assign(in.rgba.size(), 0);
  auto dark = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= in.width || y >= in.height) return false;
    std::uint32_t v = in.At(x, y);
    if ((v & 0xff) == 0) return false;
    // Only opaque pixels can be dark, and dark means a Rec. 601 luma below 0xc0; pure red gives
    // 299*255/1000 = 76, so it counts as dark.
    int luma = (299 * static_cast<int>(v >> 24) + 587 * static_cast<int>((v >> 16) & 0xff) +
                114 * static_cast<int>((v >> 8) & 0xff)) /
               1000;
    return luma < 0xc0;
  };
  auto set = [&](int x, int y, std::uint8_t level) {
    std::uint8_t* p = &out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4];
    p[0] = p[1] = p[2] = level;
    p[3] = 255;
  };
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x) {
      if (dark(x, y))
        set(x, y, 0x80);
      else if (dark(x - 1, y - 1))
        set(x, y, 0xff);
    }
  return out;
}

Fl_RGB_Image* PictureImages::Keep(std::tuple<const char*, int, int, bool> key, RgbaPixels pixels) {
  // The Fl_RGB_Image points into e.pixels rather than copying them, so the pixels stay in the same
  // map entry, whose node never moves.
  Entry& e = cache_[key];
  e.pixels = std::move(pixels);
  e.image =
      std::make_unique<Fl_RGB_Image>(e.pixels.rgba.data(), e.pixels.width, e.pixels.height, 4);
  return e.image.get();
}

Fl_RGB_Image* PictureImages::Get(const Picture& picture, int index, int parts) {
  if (picture.Empty()) return nullptr;
  auto key = std::make_tuple(picture.xpm.data(), index, parts, false);
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second.image.get();
  return Keep(key, PicturePixels(picture, index, parts));
}

Fl_RGB_Image* PictureImages::Disabled(const Picture& picture) {
  if (picture.Empty()) return nullptr;
  // The disabled image has its own key, with the flag true, apart from the plain whole picture.
  auto key = std::make_tuple(picture.xpm.data(), 0, 1, true);
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second.image.get();
  return Keep(key, Embossed(PicturePixels(picture)));
}

}  // namespace tarvo::toolkit::desktop
