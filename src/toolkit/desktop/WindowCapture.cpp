#include "toolkit/desktop/WindowCapture.h"

#include <FL/Fl.H>
#include <FL/Fl_Image_Surface.H>
#include <FL/Fl_RGB_Image.H>

#include <memory>

namespace tarvo::toolkit::desktop {

std::uint32_t RgbImage::At(int x, int y) const {
  const std::uint8_t* p = &rgb.at((static_cast<std::size_t>(y) * width + x) * 3);
  return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

namespace {

std::unique_ptr<Fl_RGB_Image> Draw(Fl_Window& window) {
  Fl_Surface_Device* previous = Fl_Surface_Device::surface();
  Fl_Image_Surface surface(window.w(), window.h());
  surface.set_current();
  surface.draw(&window);
  std::unique_ptr<Fl_RGB_Image> image(surface.image());
  previous->set_current();
  return image;
}

}  // namespace

RgbImage CaptureWindow(Fl_Window& window) {
  RgbImage out;
  // Drawn on the screen first: FLTK prepares an image with transparency the
  // first time it draws it, and when that happens off screen the widgets
  // drawn after it go to the window instead.
  if (window.shown()) window.wait_for_expose();
  Fl::flush();
  std::unique_ptr<Fl_RGB_Image> image = Draw(window);
  if (!image || image->d() < 3) return out;
  out.width = image->w();
  out.height = image->h();
  const auto* data = reinterpret_cast<const std::uint8_t*>(image->data()[0]);
  int depth = image->d();
  int line = image->ld() ? image->ld() : out.width * depth;
  out.rgb.reserve(static_cast<std::size_t>(out.width) * out.height * 3);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      for (int c = 0; c < 3; ++c) out.rgb.push_back(data[y * line + x * depth + c]);
  return out;
}

}  // namespace tarvo::toolkit::desktop
