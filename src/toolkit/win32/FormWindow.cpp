/*
 * Creates and runs the top-level window of a Form and one ControlWindow for each Control among its
 * components. The constructor builds the window styles from the border style and icons, and grows
 * the model's client rectangle into the outer window rectangle. Procedure finds the FormWindow
 * through GWLP_USERDATA, which is set at WM_NCCREATE, and Handle turns commands, the close box,
 * Enter and Escape into backend UserInput calls whose callbacks act on the model. The Sync methods
 * compare the model with cached state (caption, placement, visibility) and touch the window only
 * when something changed. Bevels are drawn by the form in WM_PAINT.
 */
#include "toolkit/win32/FormWindow.h"

#include <commctrl.h>

#include "platform/windows/ExecutionStateApi.h"
#include "toolkit/Application.h"
#include "toolkit/Bevel.h"
#include "toolkit/BitBtn.h"
#include "toolkit/ComboBox.h"
#include "toolkit/win32/GdiColors.h"
#include "toolkit/win32/PictureBitmaps.h"
#include "toolkit/win32/WideText.h"
#include "toolkit/win32/Win32Backend.h"
#include "toolkit/win32/WindowMenuSync.h"

namespace tarvo::toolkit::win32 {

namespace {

// Control identifiers start above the dialog box's own (IDOK, IDCANCEL, ...).
constexpr int kFirstControlId = 1000;

// kNone gives a borderless popup and every other style a caption; the minimize and maximize boxes
// are added only together with the system menu.
DWORD StyleOf(const Form& form) {
  DWORD style = WS_CLIPCHILDREN;
  style |= form.GetBorderStyle() == BorderStyle::kNone ? WS_POPUP : WS_CAPTION;
  if (form.GetBorderStyle() == BorderStyle::kSizeable) style |= WS_THICKFRAME;
  const BorderIcons& icons = form.GetBorderIcons();
  if (icons.systemMenu) {
    style |= WS_SYSMENU;
    if (icons.minimize) style |= WS_MINIMIZEBOX;
    if (icons.maximize) style |= WS_MAXIMIZEBOX;
  }
  return style;
}

// WS_EX_CONTROLPARENT lets the dialog navigation keys reach the child controls; only the kDialog
// border adds the modal frame.
DWORD ExStyleOf(const Form& form) {
  DWORD style = WS_EX_CONTROLPARENT;
  if (form.GetBorderStyle() == BorderStyle::kDialog) style |= WS_EX_DLGMODALFRAME;
  return style;
}

// The client area the model gives the form, on the screen.
RECT ClientOnScreen(const Form& form) {
  // A kNone form has no caption, so only its frame offsets the client area from Left and Top.
  const int frame = FrameWidth(form.GetBorderStyle());
  const int caption = form.GetBorderStyle() == BorderStyle::kNone ? 0 : kCaptionBarHeight;
  const int left = form.Left() + frame;
  const int top = form.Top() + frame + caption;
  return {left, top, left + form.ClientWidth(), top + form.ClientHeight()};
}

void DrawBevel(HDC dc, const Bevel& bevel) {
  const Rect r = bevel.ClientBounds();
  RECT area = {r.left, r.top, r.left + r.width, r.top + r.height};
  // A box shape gets a sunken or raised edge, and a frame shape gets an etched or bump edge,
  // chosen by the style.
  const bool lowered = bevel.Style() == BevelStyle::kLowered;
  UINT edge = lowered ? EDGE_SUNKEN : EDGE_RAISED;
  if (bevel.Shape() == BevelShape::kFrame) edge = lowered ? EDGE_ETCHED : EDGE_BUMP;
  ::DrawEdge(dc, &area, edge, BF_RECT);
}

}  // namespace

const wchar_t* FormWindow::ClassName() {
  // The function-local static runs the registration on the first call only; later calls return the
  // same name.
  static const wchar_t* const name = [] {
    WNDCLASSEXW c = {};
    c.cbSize = sizeof c;
    c.style = CS_DBLCLKS;
    c.lpfnWndProc = &FormWindow::Procedure;
    c.hInstance = ::GetModuleHandleW(nullptr);
    c.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    c.lpszClassName = L"TarvoForm";
    ::RegisterClassExW(&c);
    return L"TarvoForm";
  }();
  return name;
}

FormWindow::FormWindow(Form& form, Win32Backend& backend) : form_(form), backend_(backend) {
  // The window's menu starts as the system's standard one.
  const WindowMenu standard;
  // menu_ holds the commands the window's menu has now, starting from a default WindowMenu's
  // entries; SyncMenu hands it to SyncWindowMenu.
  for (const MenuEntry& e : standard.Entries()) menu_.push_back(e.command);
  backgroundColor_ = ColorRefOf(form.GetColor());
  // The brush is owned here and deleted in the destructor; WM_ERASEBKGND and the WM_CTLCOLOR
  // replies use it.
  background_ = ::CreateSolidBrush(backgroundColor_);
  const DWORD style = StyleOf(form);
  const DWORD exStyle = ExStyleOf(form);
  // The outer rectangle is grown from the model's client area, so the window's client area matches
  // the model exactly.
  RECT outer = ClientOnScreen(form);
  ::AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  // Passing `this` as the create parameter lets Procedure store it at WM_NCCREATE, so messages
  // sent during creation already reach Handle.
  window_ =
      ::CreateWindowExW(exStyle, ClassName(), Widen(form.Caption()).c_str(), style, outer.left,
                        outer.top, outer.right - outer.left, outer.bottom - outer.top,
                        OwnerWindow(), nullptr, ::GetModuleHandleW(nullptr), this);
  // Without a window no tooltip or controls are made; SyncFrame and SyncMenu return early on a
  // null window_.
  if (!window_) return;
  tooltip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_,
                               nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (HICON icon = backend.Pictures().Icon(form.Icon())) {
    ::SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    ::SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
  const ControlResources resources{backend.Fonts(), backend.Pictures(), backgroundColor_, tooltip_};
  // Ids run in component order from kFirstControlId; WM_COMMAND and WM_DRAWITEM find the control
  // by this id through ControlOfId.
  int id = kFirstControlId;
  for (Component* component : form.Components()) {
    auto* control = dynamic_cast<Control*>(component);
    if (!control) continue;  // timers have no window
    controls_.push_back(std::make_unique<ControlWindow>(window_, *control, id++, resources));
    // byComponent_ serves Sync(Component&) and ControlOf without a linear search.
    byComponent_[component] = controls_.back().get();
  }
}

FormWindow::~FormWindow() {
  // The controls go first, while the form's window still exists.
  controls_.clear();
  if (window_) {
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    ::DestroyWindow(window_);
  }
  if (background_) ::DeleteObject(background_);
}

HWND FormWindow::OwnerWindow() const {
  // A dialog stays above the window it belongs to.
  if (const auto* owner = dynamic_cast<const Form*>(form_.Owner()))
    if (FormWindow* w = backend_.WindowOf(*owner)) return w->Handle();
  // With no owning form that has a window, the application's main form owns it, unless this is the
  // main form; otherwise the window has no owner.
  if (Application* app = form_.App())
    if (Form* main = app->MainForm(); main && main != &form_)
      if (FormWindow* w = backend_.WindowOf(*main)) return w->Handle();
  return nullptr;
}

ControlWindow* FormWindow::ControlOf(const Component& component) const {
  auto it = byComponent_.find(&component);
  return it == byComponent_.end() ? nullptr : it->second;
}

ControlWindow* FormWindow::ControlOf(std::string_view name) const {
  Component* c = form_.FindComponent(name);
  return c ? ControlOf(*c) : nullptr;
}

ControlWindow* FormWindow::ControlOfId(int id) const {
  for (const auto& c : controls_)
    if (c->Id() == id) return c.get();
  return nullptr;
}

ControlWindow* FormWindow::ControlOfWindow(HWND window) const {
  for (const auto& c : controls_)
    if (c->Handle() == window) return c.get();
  return nullptr;
}

void FormWindow::SyncFrame() {
  if (!window_) return;
  std::wstring caption = Widen(form_.Caption());
  // captionSet_ forces the first call to set the text, even when the caption equals the empty
  // initial caption_.
  if (!captionSet_ || caption != caption_) {
    ::SetWindowTextW(window_, caption.c_str());
    caption_ = std::move(caption);
    captionSet_ = true;
  }
  // Only a change of the model moves the window: where the user put it, it
  // stays.
  const RECT client = ClientOnScreen(form_);
  // The comparison is with the model rectangle last applied, not the window's own, so a window the
  // user moved is moved again only when the model changes.
  if (!placed_ || !::EqualRect(&client, &placement_)) {
    RECT outer = client;
    ::AdjustWindowRectEx(&outer, static_cast<DWORD>(::GetWindowLongPtrW(window_, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrW(window_, GWL_EXSTYLE)));
    ::SetWindowPos(window_, nullptr, outer.left, outer.top, outer.right - outer.left,
                   outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
    placement_ = client;
    placed_ = true;
  }
  SyncMenu();
  // shown_ starts at -1, so the first call always shows or hides the window.
  const int shown = form_.Visible() ? 1 : 0;
  if (shown != shown_) {
    ::ShowWindow(window_, shown ? SW_SHOWNORMAL : SW_HIDE);
    if (shown) ::SetForegroundWindow(window_);
    shown_ = shown;
  }
}

void FormWindow::SyncMenu() {
  if (window_ && form_.GetBorderIcons().systemMenu)
    if (WindowMenu* menu = form_.GetSystemMenu(false)) SyncWindowMenu(window_, menu_, *menu);
}

void FormWindow::Sync(Component& component) {
  // A component without a ControlWindow (a timer) is ignored.
  if (ControlWindow* c = ControlOf(component)) c->Sync();
}

void FormWindow::SyncAll() {
  // The controls are synced before the frame, so they are up to date when the form is first shown.
  for (const auto& c : controls_) c->Sync();
  SyncFrame();
}

LRESULT CALLBACK FormWindow::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(l);
    // A window made without a form (the backend's probe) has none.
    if (auto* self = static_cast<FormWindow*>(create->lpCreateParams)) {
      ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
      self->window_ = window;
    }
  }
  // Messages before WM_NCCREATE, from a window made without a form, or after the destructor
  // cleared the pointer go to DefWindowProcW.
  auto* self = reinterpret_cast<FormWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return ::DefWindowProcW(window, message, w, l);
  return self->Handle(message, w, l);
}

LRESULT FormWindow::Handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_COMMAND:
      Command(LOWORD(w), HIWORD(w));
      return 0;
    case WM_CLOSE: {
      // The form decides: without a Close entry in its window menu it stays.
      Form* form = &form_;
      // Closing is left to the model through the backend; returning 0 keeps DefWindowProcW from
      // destroying the window.
      backend_.UserInput(form_, UserAction::CloseWindow(), [form] { form->RequestClose(); });
      return 0;
    }
    case WM_QUERYENDSESSION:
      // Firmware is being written: the session must not end now, and Windows
      // shows the block reason the platform gave this window.
      if (::GetPropW(window_, platform::win32::kShutdownBlockedProperty)) return FALSE;
      break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      auto dc = reinterpret_cast<HDC>(w);
      ControlWindow* c = ControlOfWindow(reinterpret_cast<HWND>(l));
      // Combo boxes keep the system colours; labels, group boxes and buttons get the form's colour
      // and the returned brush paints behind them.
      if (!c || c->Model().Kind() == ControlKind::kComboBox) break;
      ::SetTextColor(dc, c->TextColor());
      ::SetBkColor(dc, backgroundColor_);
      return reinterpret_cast<LRESULT>(background_);
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
      if (ControlWindow* c = ControlOfId(static_cast<int>(item->CtlID))) c->DrawButton(*item);
      // TRUE is returned even when no control has the id.
      return TRUE;
    }
    case WM_ERASEBKGND: {
      RECT client;
      ::GetClientRect(window_, &client);
      ::FillRect(reinterpret_cast<HDC>(w), &client, background_);
      // The whole client area is filled with the form's brush; returning nonzero tells the system
      // the background is erased.
      return 1;
    }
    case WM_PAINT:
      PaintForm();
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(window_, message, w, l);
}

void FormWindow::Command(int id, int code) {
  Form* form = &form_;
  // IDOK and IDCANCEL are the dialog keys Enter and Escape.
  if (id == IDOK) {
    backend_.UserInput(form_, UserAction::Enter(), [form] { form->PressEnter(); });
    return;
  }
  if (id == IDCANCEL) {
    backend_.UserInput(form_, UserAction::Escape(), [form] { form->PressEscape(); });
    return;
  }
  ControlWindow* c = ControlOfId(id);
  if (!c) return;
  Control* control = &c->Model();
  // The Kind check is what allows the static_cast; other notification codes are ignored.
  if (control->Kind() == ControlKind::kBitBtn && code == BN_CLICKED) {
    auto* button = static_cast<BitBtn*>(control);
    backend_.UserInput(form_, UserAction::Click(button->Name()),
                       [button] { button->ClickByUser(); });
  } else if (control->Kind() == ControlKind::kComboBox && code == CBN_SELCHANGE) {
    auto* list = static_cast<ComboBox*>(control);
    // The index is read when the notification arrives and captured by value, so the callback
    // applies that selection; CB_GETCURSEL gives -1 when no line is selected.
    const int index = static_cast<int>(::SendMessageW(c->Handle(), CB_GETCURSEL, 0, 0));
    backend_.UserInput(form_, UserAction::Select(index, list->Name()),
                       [list, index] { list->SelectByUser(index); });
  }
}

void FormWindow::PaintForm() {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(window_, &paint);
  // Only bevels that are showing are drawn, in component order; WS_CLIPCHILDREN keeps this
  // painting out of the controls' windows.
  for (Component* component : form_.Components()) {
    auto* bevel = dynamic_cast<Bevel*>(component);
    if (bevel && bevel->Showing()) DrawBevel(dc, *bevel);
  }
  ::EndPaint(window_, &paint);
}

}  // namespace tarvo::toolkit::win32
