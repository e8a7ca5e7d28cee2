// The forms' pictures as FLTK images: XPM text read with the toolkit's own
// reader into RGBA pixels, a strip of glyph states cut into its parts, and the
// embossed grey state the window system draws for a disabled button whose
// glyph has no disabled picture of its own.
#pragma once

#include <FL/Fl_RGB_Image.H>

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "toolkit/Picture.h"

namespace tarvo::toolkit::desktop {

struct RgbaPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows top to bottom, alpha 0 or 255

  std::uint32_t At(int x, int y) const;  // 0xRRGGBBAA
};

// Part `index` of `parts` equal parts side by side. Throws on a broken picture.
RgbaPixels PicturePixels(const Picture& picture, int index = 0, int parts = 1);
// Dark pixels become a grey shape with a white shadow one pixel down and right;
// the rest is transparent.
RgbaPixels Embossed(const RgbaPixels& pixels);

class PictureImages {
 public:
  // The images live as long as this object.
  Fl_RGB_Image* Get(const Picture& picture, int index = 0, int parts = 1);
  Fl_RGB_Image* Disabled(const Picture& picture);

 private:
  struct Entry {
    RgbaPixels pixels;
    std::unique_ptr<Fl_RGB_Image> image;
  };
  Fl_RGB_Image* Keep(std::tuple<const char*, int, int, bool> key, RgbaPixels pixels);

  std::map<std::tuple<const char*, int, int, bool>, Entry> cache_;
};

}  // namespace tarvo::toolkit::desktop
