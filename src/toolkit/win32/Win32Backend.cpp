/*
 * Keeps one FormWindow per form, keyed by the form's address, plus two lists of forms and
 * components marked dirty, which Paint drains to bring the windows up to date. Input from the
 * windows is posted to the application's loop and counted, so OfferInput can tell whether a pump
 * produced any. A hidden message-only window receives the cross-thread wake-up message and, while
 * a system message box runs, a 10 ms timer. Both re-enter the application's message processing one
 * turn at a time. A modal form disables the other visible windows and pumps the application until
 * it has a result.
 */
#include "toolkit/win32/Win32Backend.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/win32/FormWindow.h"
#include "toolkit/win32/StandardDialogs.h"
#include "toolkit/win32/WideText.h"

namespace tarvo::toolkit::win32 {

namespace {

constexpr UINT kWakeMessage = WM_APP + 1;
// While a message box shows, the application's timers still tick at this pace.
constexpr UINT_PTR kMessageBoxTimer = 1;
constexpr UINT kMessageBoxTimerMs = 10;

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  // Linear search keeps each pointer in the list at most once, so repeated invalidations before a
  // paint sync a form or component only once.
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

const wchar_t* WakeClassName(WNDPROC procedure) {
  // The static is initialised on the first call only, so the class is registered once with the
  // procedure passed then; later calls return the name without looking at their argument.
  static const wchar_t* const name = [procedure] {
    WNDCLASSEXW c = {};
    c.cbSize = sizeof c;
    c.lpfnWndProc = procedure;
    c.hInstance = ::GetModuleHandleW(nullptr);
    c.lpszClassName = L"TarvoWake";
    ::RegisterClassExW(&c);
    return L"TarvoWake";
  }();
  return name;
}

}  // namespace

Win32Backend::Win32Backend() {
  INITCOMMONCONTROLSEX controls = {};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES;
  ::InitCommonControlsEx(&controls);
  // A message-only window: posting to it from any thread ends a wait.
  wake_ = ::CreateWindowExW(0, WakeClassName(&Win32Backend::WakeProcedure), L"", 0, 0, 0, 0, 0,
                            HWND_MESSAGE, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ::SetWindowLongPtrW(wake_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // A window that is never shown tells whether windows can be shown at all
  // (wine without a display cannot).
  HWND probe = ::CreateWindowExW(0, FormWindow::ClassName(), L"", WS_OVERLAPPED, 0, 0, 1, 1,
                                 nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (!probe || !wake_) {
    if (wake_) ::DestroyWindow(wake_);
    throw std::runtime_error("no window system to show windows on");
  }
  ::DestroyWindow(probe);
}

Win32Backend::~Win32Backend() {
  // The form windows are destroyed before the wake window, while the backend they refer to is
  // still whole.
  windows_.clear();
  if (wake_) {
    ::SetWindowLongPtrW(wake_, GWLP_USERDATA, 0);
    ::DestroyWindow(wake_);
  }
}

Size Win32Backend::MeasureText(std::string_view text, const Font& font) const {
  return fonts_.Measure(text, font);
}

Size Win32Backend::ScreenSize() const {
  return {::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

FormWindow* Win32Backend::WindowOf(const Form& form) const {
  auto it = windows_.find(&form);
  return it == windows_.end() ? nullptr : it->second.get();
}

void Win32Backend::FormCreated(Form& form) {
  windows_[&form] = std::make_unique<FormWindow>(form, *this);
}

void Win32Backend::FormDestroyed(Form& form) {
  // Pending dirty entries of the form and its components are dropped here, so a later Paint never
  // follows a pointer into a destroyed form.
  dirtyForms_.erase(std::remove(dirtyForms_.begin(), dirtyForms_.end(), &form), dirtyForms_.end());
  for (Component* c : form.Components())
    dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), c), dirty_.end());
  windows_.erase(&form);
}

void Win32Backend::FormShown(Form& form) {
  if (FormWindow* w = WindowOf(form)) w->SyncAll();
  InvalidateForm(form);
}

void Win32Backend::FormHidden(Form& form) {
  if (FormWindow* w = WindowOf(form)) w->SyncFrame();
  InvalidateForm(form);
}

void Win32Backend::InvalidateForm(Form& form) {
  AddOnce(dirtyForms_, &form);
}

void Win32Backend::Invalidate(Component& component) {
  AddOnce(dirty_, &component);
}

void Win32Backend::Paint() {
  std::vector<Form*> forms;
  // Both lists are swapped out before syncing, so anything invalidated while syncing waits for the
  // next Paint instead of changing the lists being walked.
  forms.swap(dirtyForms_);
  std::vector<Component*> components;
  components.swap(dirty_);
  // Components are synced before the frames. A component whose owner form has no window is
  // skipped.
  for (Component* c : components)
    if (FormWindow* w = WindowOf(c->OwnerForm())) w->Sync(*c);
  for (Form* f : forms)
    if (FormWindow* w = WindowOf(*f)) w->SyncFrame();
  // Every window's menu is synced on every paint, but only visible forms are forced to repaint
  // now.
  for (auto& [form, window] : windows_) {
    window->SyncMenu();
    if (form->Visible()) ::UpdateWindow(window->Handle());
  }
}

void Win32Backend::UserInput(Form& form, std::function<void()> action) {
  Application* app = Application::Current();
  if (!app) return;
  Form* target = &form;
  app->Post([this, target, action = std::move(action)] {
    // The form is looked up again when the action runs, so input aimed at a form destroyed in the
    // meantime is dropped.
    if (windows_.count(target)) action();
  });
  // Counts each posted input; OfferInput compares this count before and after pumping.
  ++inputs_;
}

HWND Win32Backend::ActiveFormWindow() const {
  HWND active = ::GetActiveWindow();
  for (const auto& [form, window] : windows_)
    if (window->Handle() == active) return active;
  return nullptr;
}

int Win32Backend::RunSystemMessageBox(const std::wstring& text, const std::wstring& caption,
                                      UINT style) {
  // Painting first lets the user see the forms up to date behind the box, since the box's own loop
  // does not run Paint.
  Paint();
  HWND owner = ActiveFormWindow();
  // Without an active form window, a visible main form owns the box. With no owner at all,
  // MB_TASKMODAL still blocks the thread's other windows.
  if (!owner)
    if (Application* app = Application::Current())
      if (Form* main = app->MainForm(); main && main->Visible())
        if (FormWindow* w = WindowOf(*main)) owner = w->Handle();
  // The count, not a flag, lets boxes opened from inside WhileMessageBoxShown nest. The timer
  // keeps the application's work running while the box's loop has control.
  ++messageBoxes_;
  ::SetTimer(wake_, kMessageBoxTimer, kMessageBoxTimerMs, nullptr);
  const int result = ::MessageBoxW(owner, text.c_str(), caption.c_str(),
                                   style | MB_SETFOREGROUND | (owner ? 0u : MB_TASKMODAL));
  ::KillTimer(wake_, kMessageBoxTimer);
  --messageBoxes_;
  return result;
}

void Win32Backend::WhileMessageBoxShown() {
  // The guard stops a timer or wake message that arrives during ProcessMessages from re-entering
  // it.
  if (messageBoxes_ == 0 || inMessageBoxTurn_) return;
  Application* app = Application::Current();
  if (!app) return;
  // Posted messages (a worker's termination handler) and timers run while the
  // box waits for its answer, as in the message loop of any modal dialog.
  inMessageBoxTurn_ = true;
  try {
    app->ProcessMessages();
  } catch (...) {
    // Nothing may leave a window procedure; the loop has shown or recorded it.
  }
  inMessageBoxTurn_ = false;
}

LRESULT CALLBACK Win32Backend::WakeProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  auto* self = reinterpret_cast<Win32Backend*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self && message == kWakeMessage) {
    // The flag is cleared before processing, so a Wake from another thread during the turn posts a
    // fresh message instead of being lost.
    self->wakePending_.store(false);
    self->WhileMessageBoxShown();
    return 0;
  }
  if (self && message == WM_TIMER && w == kMessageBoxTimer) {
    self->WhileMessageBoxShown();
    return 0;
  }
  return ::DefWindowProcW(window, message, w, l);
}

MsgDlgButton Win32Backend::RunMessageDialog(const MessageDialogRequest& request) {
  const int result =
      RunSystemMessageBox(Widen(request.text), Widen(request.caption), MessageBoxStyle(request));
  return ButtonOfResult(request, result);
}

int Win32Backend::RunMessageBox(std::string_view text, std::string_view caption,
                                std::uint32_t flags) {
  // Only the error flag is mapped, to the error icon; every other flag bit is ignored and the box
  // always has OK alone.
  const UINT icon = (flags & platform::kMbIconError) ? MB_ICONERROR : 0u;
  RunSystemMessageBox(Widen(text), Widen(caption), MB_OK | icon);
  return 1;
}

void Win32Backend::RunModalForm(Form& form) {
  Paint();
  Application& app = *form.App();
  // The other windows wait until the dialog is answered.
  std::vector<HWND> disabled;
  for (auto& [other, window] : windows_) {
    HWND h = window->Handle();
    // Only windows that are visible and enabled now are disabled and recorded, so windows disabled
    // for another reason stay disabled afterwards.
    if (other != &form && ::IsWindowVisible(h) && ::IsWindowEnabled(h)) {
      ::EnableWindow(h, FALSE);
      disabled.push_back(h);
    }
  }
  // The destructor re-enables the recorded windows even if the loop throws.
  struct Reenable {
    std::vector<HWND>& windows;
    ~Reenable() {
      for (HWND h : windows) ::EnableWindow(h, TRUE);
    }
  } reenable{disabled};
  while (form.GetModalResult() == ModalResult::kNone && !app.Terminated()) app.HandleMessage();
  // A loop ended by termination leaves the form marked as cancelled.
  if (form.GetModalResult() == ModalResult::kNone) form.SetModalResult(ModalResult::kCancel);
}

void Win32Backend::DiscardPendingInput() {
  // Keys typed ahead, or the repeats of a key held down, that the thread's
  // queue holds now are removed unseen.
  MSG msg;
  // Only keyboard messages are removed; mouse, paint and posted messages stay queued.
  while (::PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
  }
}

bool Win32Backend::OfferInput(Application& app, bool) {
  // A message box runs its own loop; the user's input goes to it.
  if (messageBoxes_ > 0) return false;
  const int before = inputs_;
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // WM_QUIT ends the pump at once and terminates the application; messages behind it stay
    // queued.
    if (message.message == WM_QUIT) {
      app.Terminate();
      break;
    }
    // Enter, Escape and Tab in a form work as in a dialog box.
    HWND form = ActiveFormWindow();
    if (form && ::IsDialogMessageW(form, &message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  // True only if dispatching led to at least one UserInput call.
  return inputs_ != before;
}

void Win32Backend::WaitForEvents(Application& app, std::int64_t deadlineNs) {
  // Queued application work means no wait.
  if (!app.Queue().Empty()) return;
  if (platform::IsVirtualTime()) {
    // The clock is the scheduler's: the wait must go through it.
    app.Queue().Wait(deadlineNs);
    return;
  }
  DWORD timeout = INFINITE;
  if (deadlineNs >= 0) {
    const std::int64_t left = deadlineNs - platform::NowNs();
    if (left <= 0) return;
    // The remaining time is rounded up to whole milliseconds, so the wait never ends before the
    // deadline. For example, 1,500,000 ns left gives (1,500,000 + 999,999) / 1,000,000 = 2 ms.
    // Values at or above INFINITE are clamped just below it, so a deadline never turns into an
    // endless wait.
    const std::int64_t ms = (left + 999999) / 1000000;
    timeout = ms >= INFINITE ? INFINITE - 1 : static_cast<DWORD>(ms);
  }
  ::MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void Win32Backend::Wake() {
  // The exchange lets only the first caller since the last handled wake post a message, so
  // wake-ups from any thread never flood the queue.
  if (!wakePending_.exchange(true)) ::PostMessageW(wake_, kWakeMessage, 0, 0);
}

}  // namespace tarvo::toolkit::win32
