// The window of one control of a form: a static text for a label, a combo
// box for a drop-down list, the common progress bar, a group box, a static
// bitmap for a picture and an owner-drawn push button for a bitmap button.
// A bevel has no window of its own: the form draws it. Sync brings the window
// up to date with the control (placement, visibility, enabled state, text,
// font, and the list lines, selection, range and position of its kind).
#pragma once

#include <string>
#include <vector>

#include "platform/windows/WindowsApi.h"
#include "toolkit/Control.h"
#include "toolkit/Geometry.h"

namespace tarvo::toolkit::win32 {

class FontCache;
class PictureBitmaps;

struct ControlResources {
  FontCache& fonts;
  PictureBitmaps& pictures;
  COLORREF background;  // the form's colour
  HWND tooltip;         // none: no tooltips
};

class ControlWindow {
 public:
  ControlWindow(HWND form, Control& control, int id, const ControlResources& resources);
  ~ControlWindow();
  ControlWindow(const ControlWindow&) = delete;
  ControlWindow& operator=(const ControlWindow&) = delete;

  // None for a bevel.
  HWND Handle() const { return window_; }
  Control& Model() const { return control_; }
  int Id() const { return id_; }

  void Sync();
  // Owner-drawn bitmap buttons.
  void DrawButton(const DRAWITEMSTRUCT& item);
  // Text colour of a label or group box.
  COLORREF TextColor() const;

 private:
  void SyncPlacement();
  void SyncText();
  void SyncKind();
  void SyncHint();

  HWND form_;
  Control& control_;
  int id_;
  ControlResources resources_;
  HWND window_ = nullptr;

  // What the window shows now, so that an unchanged control is left alone.
  Rect bounds_{-1, -1, -1, -1};
  int shown_ = -1;
  int enabled_ = -1;
  std::wstring text_;
  bool textSet_ = false;
  HFONT font_ = nullptr;
  std::vector<std::string> items_;
  int selected_ = -2;
  int min_ = 0, max_ = -1, position_ = -1;
  HBITMAP picture_ = nullptr;
  std::wstring hint_;
  bool hinted_ = false;
};

}  // namespace tarvo::toolkit::win32
