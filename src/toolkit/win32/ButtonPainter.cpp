/*
 * Paints an owner-drawn push button with GDI: an extra outline for a default button, the push
 * frame, a glyph and caption centred together, a greyed caption when disabled and a focus
 * rectangle. The look's font is selected into the device context for the text, and the previous
 * font is put back afterwards.
 */
#include "toolkit/win32/ButtonPainter.h"

namespace tarvo::toolkit::win32 {

namespace {
constexpr int kGlyphSpacing = 4;  // between glyph and caption
}  // namespace

void PaintButton(const DRAWITEMSTRUCT& item, const ButtonLook& look) {
  HDC dc = item.hDC;
  RECT r = item.rcItem;
  const bool pushed = (item.itemState & ODS_SELECTED) != 0;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  const bool focused = (item.itemState & ODS_FOCUS) != 0;

  // A default button gets a one-pixel black outline and the rest is drawn one pixel inside it. A
  // disabled button gets no outline.
  if (look.isDefault && !disabled) {
    ::FrameRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::InflateRect(&r, -1, -1);
  }
  ::DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
  // The content sits three pixels inside the frame. A pushed button shifts it one pixel right and
  // down, so glyph and caption move with the press.
  RECT content = r;
  ::InflateRect(&content, -3, -3);
  if (pushed) ::OffsetRect(&content, 1, 1);

  HGDIOBJ oldFont = ::SelectObject(dc, look.font);
  RECT textSize = {0, 0, 0, 0};
  ::DrawTextW(dc, look.caption, -1, &textSize, DT_CALCRECT | DT_SINGLELINE);
  int glyphWidth = 0, glyphHeight = 0;
  if (look.glyph) {
    BITMAP info = {};
    ::GetObjectW(look.glyph, sizeof info, &info);
    glyphWidth = info.bmWidth;
    glyphHeight = info.bmHeight;
  }
  const int textWidth = textSize.right - textSize.left;
  // The gap is there only when both a glyph and a caption are present.
  const int gap = glyphWidth > 0 && textWidth > 0 ? kGlyphSpacing : 0;
  const int total = glyphWidth + gap + textWidth;
  // Glyph and caption are centred as one block: with content 100 wide, a 16-pixel glyph and
  // 40-pixel text, total is 60 and x starts 20 pixels in.
  int x = content.left + (content.right - content.left - total) / 2;

  if (look.glyph) {
    HDC memory = ::CreateCompatibleDC(dc);
    HGDIOBJ oldBitmap = ::SelectObject(memory, look.glyph);
    // The glyph is centred vertically on its own; the caption is centred by DT_VCENTER.
    const int y = content.top + (content.bottom - content.top - glyphHeight) / 2;
    ::BitBlt(dc, x, y, glyphWidth, glyphHeight, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, oldBitmap);
    ::DeleteDC(memory);
    x += glyphWidth + gap;
  }

  // The caption's rectangle starts where the glyph and gap end, and is exactly as wide as the
  // measured text.
  RECT text = {x, content.top, x + textWidth, content.bottom};
  ::SetBkMode(dc, TRANSPARENT);
  if (disabled) {
    // The system's look of disabled text: a light copy under a grey one.
    RECT shadow = text;
    ::OffsetRect(&shadow, 1, 1);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    ::DrawTextW(dc, look.caption, -1, &shadow, DT_SINGLELINE | DT_VCENTER);
    ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
  } else {
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
  }
  ::DrawTextW(dc, look.caption, -1, &text, DT_SINGLELINE | DT_VCENTER);
  ::SelectObject(dc, oldFont);

  // The focus rectangle sits four pixels inside the frame and is not drawn on a disabled button.
  if (focused && !disabled) {
    RECT focus = r;
    ::InflateRect(&focus, -4, -4);
    ::DrawFocusRect(dc, &focus);
  }
}

}  // namespace tarvo::toolkit::win32
