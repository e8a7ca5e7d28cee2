/*
 * Implements the toolkit's Backend with FLTK. Each form gets one FormWindow in windows_, made when
 * the form is created and dropped when it is destroyed. Invalidation only records forms and
 * components in dirtyForms_ and dirty_, and Paint drains both lists to bring the windows up to
 * date with the model before flushing. Widgets report input through UserInput, which posts it to
 * the application's queue, or dispatches it at once while TakeInput runs with direct_ set.
 * TakeInput sends an actor's input to the message window being shown, else to the innermost modal
 * form, else to the main window. Message windows and modal forms run nested loops on
 * Application::HandleMessage, and each saves and restores the enclosing one's state.
 */
#include "toolkit/desktop/FltkBackend.h"

#include <FL/Fl.H>
#include <FL/Fl_Tooltip.H>

#include <algorithm>
#include <stdexcept>

#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "toolkit/Application.h"
#include "toolkit/BitBtn.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Form.h"
#include "toolkit/Label.h"
#include "toolkit/desktop/ButtonWidget.h"
#include "toolkit/desktop/DesktopDisplay.h"
#include "toolkit/desktop/DesktopPictures.h"
#include "toolkit/desktop/DropDownWidget.h"
#include "toolkit/desktop/Fonts.h"
#include "toolkit/desktop/FormWindow.h"
#include "toolkit/desktop/MessageWindow.h"
#include "toolkit/desktop/Theme.h"

namespace tarvo::toolkit::desktop {

namespace {

// Stands in for "no deadline" where Fl::wait needs a finite timeout.
constexpr double kWaitForever = 1e6;  // seconds

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  // A linear search keeps each entry once; the lists stay short because Paint empties them every
  // time.
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

}  // namespace

FltkBackend::FltkBackend() {
  // Checked first, since every step below needs the display.
  if (!OpenDesktopDisplay()) throw std::runtime_error("no desktop display to connect to");
  RegisterFaces();
  ApplyTheme();
  Fl_Tooltip::font(FltkFont(Face::kSans, {}));
  Fl_Tooltip::size(11);
  Fl_Window::default_xclass("tarvo");
  // Windows created from now on take the program's icon unless they set their own.
  Fl_Window::default_icon(images_.Get(ProgramIcon()));
  // Lets other threads wake the loop (Fl::awake) while it waits.
  Fl::lock();
}

FltkBackend::~FltkBackend() {
  // The windows are destroyed (each hides itself) before the last flush, and the unlock pairs with
  // the constructor's Fl::lock.
  windows_.clear();
  Fl::flush();
  Fl::unlock();
}

Size FltkBackend::MeasureText(std::string_view text, const Font& font) const {
  return desktop::MeasureText(text, font);
}

Size FltkBackend::ScreenSize() const {
  return {Fl::w(), Fl::h()};
}

FormWindow* FltkBackend::WindowOf(const Form& form) const {
  auto it = windows_.find(&form);
  return it == windows_.end() ? nullptr : it->second.get();
}

void FltkBackend::FormCreated(Form& form) {
  // Labels that size themselves take the size of their text in the faces
  // drawn here, as the window system's labels do when a form is loaded.
  for (Component* c : form.Components())
    if (auto* label = dynamic_cast<Label*>(c); label && label->AutoSize()) label->SetAutoSize(true);
  // Made after the labels have re-sized themselves, so the widgets are built at their final
  // bounds.
  windows_[&form] = std::make_unique<FormWindow>(form, *this);
}

void FltkBackend::FormDestroyed(Form& form) {
  // The form and its components leave the pending lists, so a later Paint never follows a pointer
  // to them.
  dirtyForms_.erase(std::remove(dirtyForms_.begin(), dirtyForms_.end(), &form), dirtyForms_.end());
  for (Component* c : form.Components())
    dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), c), dirty_.end());
  windows_.erase(&form);
}

void FltkBackend::FormShown(Form& form) {
  if (FormWindow* w = WindowOf(form)) {
    // Controls and position are synced before show, because SyncFrame places only a window not yet
    // shown. The title bar and focus come after, because both need a shown window.
    w->SyncAll();
    w->SyncFrame();
    if (form.Modal()) w->set_modal();
    w->show();
    w->SyncTitleBar();
    w->ApplyFocus();
  }
  InvalidateForm(form);
}

void FltkBackend::FormHidden(Form& form) {
  if (FormWindow* w = WindowOf(form)) w->hide();
  InvalidateForm(form);
  // The focus goes back to the main window, where the model has it.
  if (Application* app = Application::Current())
    if (Form* main = app->MainForm(); main && main != &form) InvalidateForm(*main);
}

void FltkBackend::InvalidateForm(Form& form) {
  AddOnce(dirtyForms_, &form);
}

void FltkBackend::Invalidate(Component& component) {
  AddOnce(dirty_, &component);
}

void FltkBackend::Paint() {
  std::vector<Form*> forms;
  // The lists are swapped out first, so invalidations raised while syncing wait for the next Paint
  // instead of changing the lists being walked.
  forms.swap(dirtyForms_);
  std::vector<Component*> components;
  components.swap(dirty_);
  for (Form* f : forms)
    if (FormWindow* w = WindowOf(*f)) {
      w->SyncFrame();
      w->ApplyFocus();
    }
  for (Component* c : components)
    if (FormWindow* w = WindowOf(c->OwnerForm())) w->Sync(*c);
  // Every window's title bar is checked; SyncTitleBar returns early when nothing changed.
  for (auto& [form, window] : windows_) window->SyncTitleBar();
  Fl::flush();
}

void FltkBackend::UserInput(Form& form, const UserAction& what, std::function<void()> action) {
  Application* app = Application::Current();
  if (!app) return;
  Form* target = &form;
  auto act = [this, target, what, action = std::move(action)] {
    // The form may be destroyed between posting and running; FormDestroyed removes it from
    // windows_, so the input is dropped.
    if (!windows_.count(target)) return;
    Listener().UserActed(*target, what);
    action();
  };
  if (direct_) {
    // Whoever gave it waits for the outcome.
    app->Dispatch(act);
  } else {
    app->Post(act);
    // Counts posted inputs so that OfferInput can tell whether a check produced any.
    ++inputs_;
  }
}

int FltkBackend::RunMessageWindow(const MessageContent& content, std::vector<std::string> names) {
  MessageWindow window(content, images_, Fl::w(), Fl::h());
  window.set_modal();
  window.show();
  // The focus starts on the default button.
  if (content.defaultButton >= 0 && content.defaultButton < window.ButtonCount())
    window.Button(content.defaultButton)->take_focus();
  // A handler run inside this loop may open another message window. The outer one's state is saved
  // here and put back by Restore's destructor on return, even if HandleMessage throws.
  MessageWindow* outer = message_;
  const MessageContent* outerContent = messageContent_;
  message_ = &window;
  messageContent_ = &content;
  // After the swap, names holds the outer window's names, and the destructor swaps them back.
  messageNames_.swap(names);
  struct Restore {
    FltkBackend& backend;
    MessageWindow* window;
    const MessageContent* content;
    std::vector<std::string>& names;
    ~Restore() {
      backend.message_ = window;
      backend.messageContent_ = content;
      backend.messageNames_.swap(names);
    }
  } restore{*this, outer, outerContent, names};
  Fl::flush();

  // The answer if the loop ends because the application terminated: the cancel button, else the
  // default. With cancel -1 and default 0 this gives 0.
  int fallback = content.cancelButton >= 0 ? content.cancelButton : content.defaultButton;
  Listener().DialogShown();
  Application* app = Application::Current();
  while (!window.Answer() && !(app && app->Terminated())) {
    if (app)
      app->HandleMessage();
    else
      Fl::wait(kWaitForever);
  }
  window.hide();
  return window.Answer().value_or(fallback);
}

bool FltkBackend::AnswerMessageWindow(const UserAction& input) {
  // Callers only come here while message_ is set.
  MessageWindow& window = *message_;
  const MessageContent& content = *messageContent_;
  int index = -1;
  switch (input.kind) {
    case UserAction::Kind::kEnter:
      index = window.FocusedButton().value_or(content.defaultButton);
      break;
    case UserAction::Kind::kEscape:
      index = content.cancelButton;
      break;
    case UserAction::Kind::kCloseWindow:
      // With no cancel button the close box does nothing. Otherwise the window's own callback runs
      // and the cancel button answers.
      if (content.cancelButton < 0) return false;
      window.do_callback();
      index = content.cancelButton;
      break;
    case UserAction::Kind::kClick: {
      // A click is matched by the button's name, and its position in messageNames_ is the button's
      // index.
      auto it = std::find(messageNames_.begin(), messageNames_.end(), input.control);
      if (it != messageNames_.end()) index = static_cast<int>(it - messageNames_.begin());
      break;
    }
    case UserAction::Kind::kSelect:
      break;
  }
  if (index < 0 || index >= window.ButtonCount()) return false;
  // Only the first answer counts; later input still reports true but changes nothing.
  if (!window.Answer()) window.Button(index)->do_callback();
  return true;
}

MsgDlgButton FltkBackend::RunMessageDialog(const MessageDialogRequest& r) {
  Paint();
  std::vector<std::string> names;
  MessageContent content;
  content.caption = r.caption;
  content.text = r.text;
  content.icon = DialogIcon(r.type);
  for (std::size_t i = 0; i < r.buttons.size(); ++i) {
    MsgDlgButton b = r.buttons[i];
    names.emplace_back(ButtonName(b));
    content.buttons.emplace_back(ButtonCaption(b));
    if (b == r.defaultButton) content.defaultButton = static_cast<int>(i);
    if (r.hasCancelButton && b == r.cancelButton) content.cancelButton = static_cast<int>(i);
  }
  int index = RunMessageWindow(content, std::move(names));
  // at() throws if the index is not one of the request's buttons.
  return r.buttons.at(static_cast<std::size_t>(index));
}

int FltkBackend::RunMessageBox(std::string_view text, std::string_view caption,
                               std::uint32_t flags) {
  Paint();
  MessageContent content;
  content.caption = std::string(caption);
  content.text = std::string(text);
  if (flags & platform::kMbIconError) content.icon = DialogIcon(MsgDlgType::kError);
  // A single OK button that both Enter and Escape answer. Whatever happens, the result is 1.
  content.buttons = {"OK"};
  content.defaultButton = 0;
  content.cancelButton = 0;
  RunMessageWindow(content, {"OK"});
  return 1;
}

void FltkBackend::RunModalForm(Form& form) {
  Paint();
  Application& app = *form.App();
  Form* outer = modalForm_;
  modalForm_ = &form;
  struct Restore {
    Form*& slot;
    Form* value;
    ~Restore() { slot = value; }
  } restore{modalForm_, outer};
  Fl::flush();
  Listener().DialogShown();
  while (form.GetModalResult() == ModalResult::kNone && !app.Terminated()) app.HandleMessage();
  // The loop ended because the application terminated, so the form reports Cancel.
  if (form.GetModalResult() == ModalResult::kNone) form.SetModalResult(ModalResult::kCancel);
}

bool FltkBackend::OfferInput(Application& app, bool) {
  if (app.Terminated()) return false;
  int before = inputs_;
  // Fl::check handles the waiting events without blocking. Each widget callback posts through
  // UserInput and raises inputs_, so the result is true only if this check produced input. The
  // busy flag is not used.
  Fl::check();
  return inputs_ != before;
}

void FltkBackend::DiscardPendingInput() {
  // The events the window system holds are taken now with the keys among
  // them dropped: keys typed ahead, or the repeats of a key held down.
  const Fl_Event_Dispatch previous = Fl::event_dispatch();
  // The lambda captures nothing, so it converts to the dispatch function pointer. Returning 1
  // marks key events as handled, which drops them.
  Fl::event_dispatch([](int event, Fl_Window* window) {
    if (event == FL_KEYDOWN || event == FL_KEYUP || event == FL_SHORTCUT) return 1;
    return Fl::handle_(event, window);
  });
  Fl::check();
  Fl::event_dispatch(previous);
}

bool FltkBackend::TakeInput(Application& app, const UserAction& input) {
  bool previous = direct_;
  // While set, UserInput dispatches at once. Restore puts the previous value back on every return
  // path.
  direct_ = true;
  struct Restore {
    bool& slot;
    bool value;
    ~Restore() { slot = value; }
  } restore{direct_, previous};
  if (message_) return AnswerMessageWindow(input);
  if (modalForm_) {
    Form& form = *modalForm_;
    FormWindow* window = WindowOf(form);
    if (!window) return false;
    switch (input.kind) {
      case UserAction::Kind::kEnter:
        if (!form.EnterButton()) return false;
        // Enter and Escape act only when the form has the matching button, so an actor's key
        // reports false otherwise.
        window->PressKey(FL_Enter);
        return true;
      case UserAction::Kind::kEscape:
        if (!form.CancelButton()) return false;
        window->PressKey(FL_Escape);
        return true;
      case UserAction::Kind::kCloseWindow:
        window->CloseBox();
        return true;
      case UserAction::Kind::kClick: {
        auto* model = dynamic_cast<BitBtn*>(form.FindComponent(input.control));
        ButtonWidget* button = window->ButtonOf(input.control);
        // The model must agree that the button can be clicked, since the widget alone does not
        // show this to an actor.
        if (!model || !button || !model->Enabled() || !model->Showing()) return false;
        button->do_callback();
        return true;
      }
      case UserAction::Kind::kSelect:
        // Choosing a line is acted on only in the main window.
        return false;
    }
    return false;
  }
  return ActOnMainWindow(app, input);
}

bool FltkBackend::ActOnMainWindow(Application& app, const UserAction& input) {
  Form* form = app.MainForm();
  FormWindow* window = form ? WindowOf(*form) : nullptr;
  // Input counts only when the main form exists, is visible and has a window.
  if (!form || !form->Visible() || !window) return false;
  switch (input.kind) {
    case UserAction::Kind::kSelect: {
      DropDownWidget* widget = window->ListOf(input.control);
      if (!widget) return false;
      widget->Pick(input.index);
      return true;
    }
    case UserAction::Kind::kClick: {
      ButtonWidget* button = window->ButtonOf(input.control);
      if (!button) return false;
      button->do_callback();
      return true;
    }
    case UserAction::Kind::kCloseWindow:
      window->CloseBox();
      return true;
    case UserAction::Kind::kEnter:
    case UserAction::Kind::kEscape: {
      const bool enter = input.kind == UserAction::Kind::kEnter;
      if (!(enter ? form->EnterButton() : form->CancelButton())) return false;
      window->PressKey(enter ? FL_Enter : FL_Escape);
      return true;
    }
  }
  return false;
}

void FltkBackend::WaitForEvents(Application& app, std::int64_t deadlineNs) {
  // Returns at once when messages are waiting or a message window already has its answer, so the
  // caller's loop moves on.
  if (!app.Queue().Empty() || (message_ && message_->Answer())) return;
  if (platform::IsVirtualTime()) {
    // The clock is the scheduler's: the wait must go through it.
    Fl::check();
    app.Queue().Wait(deadlineNs);
    return;
  }
  double seconds =
      deadlineNs < 0 ? kWaitForever : static_cast<double>(deadlineNs - platform::NowNs()) / 1e9;
  // A deadline already passed means no wait at all.
  if (seconds <= 0) return;
  Fl::wait(seconds);
}

void FltkBackend::Wake() {
  // Ends an Fl::wait in progress; this is possible from another thread because the constructor
  // took Fl::lock.
  Fl::awake();
}

}  // namespace tarvo::toolkit::desktop
