/*
 * Mirrors one toolkit control in a native child window of its form and keeps the window in step.
 * The constructor picks a window class and styles from the control's kind. Bevels and timers get
 * no window and are painted by the form. Sync pushes placement, font and caption, kind-specific
 * state, hint, visibility and enabled state, comparing each with a cached copy so unchanged values
 * send no messages. DrawButton paints a BitBtn from the form's DRAWITEMSTRUCT, and TextColor gives
 * the control's text colour.
 */
#include "toolkit/win32/ControlWindow.h"

#include <commctrl.h>

#include "toolkit/Bevel.h"
#include "toolkit/BitBtn.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Form.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/win32/ButtonPainter.h"
#include "toolkit/win32/GdiColors.h"
#include "toolkit/win32/GdiFonts.h"
#include "toolkit/win32/PictureBitmaps.h"
#include "toolkit/win32/WideText.h"

namespace tarvo::toolkit::win32 {

namespace {

// Lines a dropped-down list shows before it scrolls.
constexpr int kDropDownLines = 8;

// The native window class and style for one kind of control.
struct WindowKind {
  const wchar_t* className;
  DWORD style;
};

// A null class name means the control gets no window of its own.
WindowKind KindOf(const Control& control) {
  constexpr DWORD kChild = WS_CHILD | WS_CLIPSIBLINGS;
  switch (control.Kind()) {
    case ControlKind::kLabel: {
      const auto& label = static_cast<const Label&>(control);
      DWORD align = SS_LEFT;
      if (label.GetAlignment() == Alignment::kRight) align = SS_RIGHT;
      if (label.GetAlignment() == Alignment::kCenter) align = SS_CENTER;
      // Only a left-aligned label can drop word wrap; right and centred labels keep their style
      // whatever WordWrap says.
      if (align == SS_LEFT && !label.WordWrap()) align = SS_LEFTNOWORDWRAP;
      // SS_NOPREFIX shows an ampersand in the caption as itself, not as an underline.
      return {L"STATIC", kChild | SS_NOPREFIX | align};
    }
    case ControlKind::kComboBox: {
      const auto& list = static_cast<const ComboBox&>(control);
      // kDropDown gets an editable field; any other style gets a pick-only list.
      const DWORD style = list.Style() == ComboStyle::kDropDown ? CBS_DROPDOWN : CBS_DROPDOWNLIST;
      return {L"COMBOBOX", kChild | WS_TABSTOP | WS_VSCROLL | style};
    }
    case ControlKind::kProgressBar: {
      const auto& bar = static_cast<const ProgressBar&>(control);
      return {PROGRESS_CLASSW, kChild | (bar.Smooth() ? PBS_SMOOTH : 0u)};
    }
    case ControlKind::kGroupBox:
      return {L"BUTTON", kChild | BS_GROUPBOX};
    case ControlKind::kImage:
      // The bitmap is centred in the window instead of resizing it.
      return {L"STATIC", kChild | SS_BITMAP | SS_CENTERIMAGE};
    case ControlKind::kBitBtn:
      // BS_NOTIFY: the form learns when a button takes the focus.
      return {L"BUTTON", kChild | WS_TABSTOP | BS_OWNERDRAW | BS_NOTIFY};
    // Both fall through to the null class name below.
    case ControlKind::kBevel:
    case ControlKind::kTimer:
      break;
  }
  return {nullptr, 0};
}

}  // namespace

// The window starts at zero size; SyncPlacement places it. The id is the child window's control
// id.
ControlWindow::ControlWindow(HWND form, Control& control, int id, const ControlResources& resources)
    : form_(form), control_(control), id_(id), resources_(resources) {
  const WindowKind kind = KindOf(control);
  // No window class: Sync repaints the form area instead.
  if (!kind.className) return;
  window_ = ::CreateWindowExW(0, kind.className, L"", kind.style, 0, 0, 0, 0, form,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              ::GetModuleHandleW(nullptr), nullptr);
  // Frames lie under the controls they hold.
  if (window_ && control.Kind() == ControlKind::kGroupBox)
    ::SetWindowPos(window_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// A window that was never created has nothing to destroy.
ControlWindow::~ControlWindow() {
  if (window_) ::DestroyWindow(window_);
}

// Each step compares with its cache, so calling Sync often costs little when nothing changed.
void ControlWindow::Sync() {
  if (!window_) {
    // Drawn by the form: repaint where it is.
    const Rect r = control_.ClientBounds();
    // Rect holds width and height, while RECT wants right and bottom edges.
    RECT area = {r.left, r.top, r.left + r.width, r.top + r.height};
    ::InvalidateRect(form_, &area, TRUE);
    return;
  }
  SyncPlacement();
  SyncText();
  SyncKind();
  SyncHint();
  // SW_SHOWNA shows the window without activating it, so the focus stays where it is.
  const int shown = control_.Showing() ? 1 : 0;
  if (shown != shown_) {
    ::ShowWindow(window_, shown ? SW_SHOWNA : SW_HIDE);
    shown_ = shown;
  }
  const int enabled = control_.Enabled() ? 1 : 0;
  if (enabled != enabled_) {
    ::EnableWindow(window_, enabled);
    enabled_ = enabled;
  }
}

// Nothing is sent while the bounds equal the last ones placed.
void ControlWindow::SyncPlacement() {
  const Rect r = control_.ClientBounds();
  if (r == bounds_) return;
  bounds_ = r;
  int height = r.height;
  // With an item height of 16, the window grows by 16 * 8 + 2 = 130 pixels beyond the control's
  // height.
  if (control_.Kind() == ControlKind::kComboBox) {
    // The window's height includes the dropped-down list.
    height += static_cast<const ComboBox&>(control_).ItemHeight() * kDropDownLines + 2;
  }
  ::SetWindowPos(window_, nullptr, r.left, r.top, r.width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The font is compared by handle; the caption step is skipped for combo boxes, images and progress
// bars.
void ControlWindow::SyncText() {
  HFONT font = resources_.fonts.Get(control_.GetFont());
  if (font != font_) {
    ::SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    font_ = font;
  }
  if (control_.Kind() == ControlKind::kComboBox || control_.Kind() == ControlKind::kImage ||
      control_.Kind() == ControlKind::kProgressBar)
    return;
  std::wstring text = Widen(control_.Caption());
  // textSet_ tells an empty first caption apart from one already sent, so the first Sync always
  // sets the text.
  if (textSet_ && text == text_) {
    // The colour may have changed.
    ::InvalidateRect(window_, nullptr, TRUE);
    return;
  }
  ::SetWindowTextW(window_, text.c_str());
  text_ = std::move(text);
  textSet_ = true;
}

// Sends only what differs from the cached items, selection, range, position or picture.
void ControlWindow::SyncKind() {
  switch (control_.Kind()) {
    case ControlKind::kComboBox: {
      const auto& list = static_cast<const ComboBox&>(control_);
      // A changed item list is rebuilt in full, and -2 forces the selection to be sent again,
      // since -1 already stands for no selection.
      if (list.Items() != items_) {
        ::SendMessageW(window_, CB_RESETCONTENT, 0, 0);
        for (const std::string& line : list.Items()) {
          const std::wstring wide = Widen(line);
          ::SendMessageW(window_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
        }
        items_ = list.Items();
        selected_ = -2;
      }
      // A selection made here sends no change notification.
      if (list.ItemIndex() != selected_) {
        ::SendMessageW(window_, CB_SETCURSEL, static_cast<WPARAM>(list.ItemIndex()), 0);
        selected_ = list.ItemIndex();
      }
      break;
    }
    case ControlKind::kProgressBar: {
      const auto& bar = static_cast<const ProgressBar&>(control_);
      // A new range resets position_ to -1, so the position is sent again after the range.
      if (bar.Min() != min_ || bar.Max() != max_) {
        ::SendMessageW(window_, PBM_SETRANGE32, static_cast<WPARAM>(bar.Min()),
                       static_cast<LPARAM>(bar.Max()));
        min_ = bar.Min();
        max_ = bar.Max();
        position_ = -1;
      }
      if (bar.Position() != position_) {
        ::SendMessageW(window_, PBM_SETPOS, static_cast<WPARAM>(bar.Position()), 0);
        position_ = bar.Position();
      }
      break;
    }
    case ControlKind::kImage: {
      const auto& image = static_cast<const Image&>(control_);
      // The bitmap is requested against the form's background colour, and only a different handle
      // is sent to the window.
      HBITMAP bitmap = resources_.pictures.Bitmap(image.GetPicture(), resources_.background);
      if (bitmap != picture_) {
        ::SendMessageW(window_, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
        picture_ = bitmap;
      }
      break;
    }
    // Owner-drawn, so the window is only invalidated without erasing; the paint arrives later
    // through DrawButton.
    case ControlKind::kBitBtn:
      ::InvalidateRect(window_, nullptr, FALSE);
      break;
    default:
      break;
  }
}

// Only buttons carry hints, and only when a tooltip window exists. A hidden or empty hint removes
// the tool.
void ControlWindow::SyncHint() {
  if (!resources_.tooltip || control_.Kind() != ControlKind::kBitBtn) return;
  std::wstring hint = control_.ShowHint() ? Widen(control_.Hint()) : std::wstring();
  if (hinted_ && hint == hint_) return;
  TOOLINFOW tool = {};
  // The first-version structure size is enough for the fields used here.
  tool.cbSize = TTTOOLINFOW_V1_SIZE;
  // TTF_IDISHWND makes uId the button's window handle; TTF_SUBCLASS lets the tooltip watch that
  // window's mouse messages itself.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = form_;
  tool.uId = reinterpret_cast<UINT_PTR>(window_);
  // The old tool is removed before the new text is added, so at most one tool exists per button.
  if (hinted_) ::SendMessageW(resources_.tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  hint_ = std::move(hint);
  hinted_ = !hint_.empty();
  if (hinted_) {
    // The tooltip is given a pointer into hint_, which keeps the text until the next change.
    tool.lpszText = hint_.data();
    ::SendMessageW(resources_.tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

// Does nothing for a control that is not a BitBtn.
void ControlWindow::DrawButton(const DRAWITEMSTRUCT& item) {
  if (control_.Kind() != ControlKind::kBitBtn) return;
  const auto& button = static_cast<const BitBtn&>(control_);
  const bool enabled = control_.Enabled();
  HBITMAP glyph = nullptr;
  if (!button.Glyph().Empty()) {
    // NumGlyphs of one or less counts as a single image.
    const int parts = button.NumGlyphs() > 1 ? button.NumGlyphs() : 1;
    // A disabled button with two or more images uses the second: with NumGlyphs 2 the glyph is cut
    // into halves and part 1 is drawn.
    const int part = !enabled && parts > 1 ? 1 : 0;
    glyph = resources_.pictures.Bitmap(button.Glyph(), ::GetSysColor(COLOR_BTNFACE), part, parts);
  }
  const std::wstring caption = Widen(control_.Caption());
  // The outline marks the button Enter presses: the focused one, else the
  // default one.
  const bool enter = &button == control_.OwnerForm().EnterButton();
  PaintButton(item, {caption.c_str(), font_, glyph, enter});
}

// Disabled controls use the system grey text colour; enabled ones use their font's colour.
COLORREF ControlWindow::TextColor() const {
  if (!control_.Enabled()) return ::GetSysColor(COLOR_GRAYTEXT);
  return ColorRefOf(control_.GetFont().color);
}

}  // namespace tarvo::toolkit::win32
