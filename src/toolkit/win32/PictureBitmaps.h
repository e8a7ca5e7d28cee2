// The pictures carried in the program (XPM text) as GDI bitmaps and icons.
// A bitmap has its transparent pixels filled with the colour it is drawn on;
// an icon keeps them transparent through its mask.
#pragma once

#include <map>
#include <string_view>
#include <tuple>

#include "platform/windows/WindowsApi.h"
#include "toolkit/Picture.h"

namespace tarvo::toolkit::win32 {

// Made once per picture and background, released with the cache. Main thread
// only. A picture that cannot be read gives none.
class PictureBitmaps {
 public:
  PictureBitmaps() = default;
  ~PictureBitmaps();
  PictureBitmaps(const PictureBitmaps&) = delete;
  PictureBitmaps& operator=(const PictureBitmaps&) = delete;

  // `part` and `parts`: the picture is that many images side by side; the
  // bitmap is the part counted from 0.
  HBITMAP Bitmap(const Picture& picture, COLORREF background, int part = 0, int parts = 1);
  HICON Icon(const Picture& picture);

 private:
  std::map<std::tuple<const char*, COLORREF, int, int>, HBITMAP> bitmaps_;
  std::map<const char*, HICON> icons_;
};

}  // namespace tarvo::toolkit::win32
