/*
 * Turns XPM pictures into GDI bitmaps and icons. Each result is cached by the address of the
 * picture's XPM text (and, for bitmaps, by background, part and parts), so it is built once and
 * freed in the destructor. Read turns an empty picture or a parse exception into nothing, and such
 * a failure is cached as null too.
 */
#include "toolkit/win32/PictureBitmaps.h"

#include <cstdint>
#include <exception>
#include <optional>

#include "toolkit/Xpm.h"

namespace tarvo::toolkit::win32 {

namespace {

// A top-down 32-bit colour bitmap; `fill` gives each pixel as 0x00RRGGBB.
template <class Fill>
HBITMAP MakeBitmap(int width, int height, Fill fill) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes the bitmap top-down, so row 0 is the first in memory, matching
  // pixels[y * width + x].
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels[y * width + x] = fill(x, y);
  return bitmap;
}

// GDI keeps blue in the low byte.
std::uint32_t Bgr(std::uint32_t rgb) {
  // For example, 0x112233 becomes 0x332211.
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

std::optional<XpmImage> Read(const Picture& picture) {
  if (picture.Empty()) return std::nullopt;
  try {
    return ParseXpm(picture.xpm);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

PictureBitmaps::~PictureBitmaps() {
  for (auto& [key, bitmap] : bitmaps_)
    if (bitmap) ::DeleteObject(bitmap);
  for (auto& [key, icon] : icons_)
    if (icon) ::DestroyIcon(icon);
}

HBITMAP PictureBitmaps::Bitmap(const Picture& picture, COLORREF background, int part, int parts) {
  // The key is the address of the XPM text, so two pictures sharing the same text share their
  // entries.
  auto key = std::make_tuple(picture.xpm.data(), background, part, parts);
  auto it = bitmaps_.find(key);
  if (it != bitmaps_.end()) return it->second;
  HBITMAP bitmap = nullptr;
  if (std::optional<XpmImage> image = Read(picture); image && parts > 0) {
    // With a 64-pixel-wide picture and parts 4, each part is 16 wide and part 2 starts at x 32;
    // integer division drops leftover columns.
    const int width = image->width / parts;
    const int left = width * part;
    const std::uint32_t fill =
        GetRValue(background) << 16 | GetGValue(background) << 8 | GetBValue(background);
    bitmap = MakeBitmap(width, image->height, [&](int x, int y) {
      return Bgr(image->PixelAt(left + x, y).value_or(fill));
    });
  }
  bitmaps_[key] = bitmap;
  return bitmap;
}

HICON PictureBitmaps::Icon(const Picture& picture) {
  auto it = icons_.find(picture.xpm.data());
  if (it != icons_.end()) return it->second;
  HICON icon = nullptr;
  if (std::optional<XpmImage> image = Read(picture)) {
    HBITMAP color = MakeBitmap(image->width, image->height,
                               [&](int x, int y) { return Bgr(image->PixelAt(x, y).value_or(0)); });
    // The mask: white where the picture is transparent.
    HBITMAP mask = MakeBitmap(image->width, image->height, [&](int x, int y) {
      // Transparent pixels are white in the mask and black in the colour bitmap, which makes them
      // transparent in the icon.
      return image->PixelAt(x, y) ? 0x000000u : 0xFFFFFFu;
    });
    if (color && mask) {
      ICONINFO info = {};
      info.fIcon = TRUE;
      info.hbmColor = color;
      info.hbmMask = mask;
      icon = ::CreateIconIndirect(&info);
    }
    // The icon keeps copies of the bitmaps, so both are deleted here.
    if (color) ::DeleteObject(color);
    if (mask) ::DeleteObject(mask);
  }
  icons_[picture.xpm.data()] = icon;
  return icon;
}

}  // namespace tarvo::toolkit::win32
