#include "toolkit/desktop/FltkBackend.h"

#include <FL/Fl.H>
#include <FL/Fl_Tooltip.H>

#include <algorithm>
#include <stdexcept>

#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Trace.h"
#include "toolkit/Application.h"
#include "toolkit/BitBtn.h"
#include "toolkit/ComboBox.h"
#include "toolkit/ControlTrace.h"
#include "toolkit/Form.h"
#include "toolkit/FormPrompt.h"
#include "toolkit/Label.h"
#include "toolkit/PromptTrace.h"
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

constexpr double kWaitForever = 1e6;  // seconds

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// The "user" event of an action on the main window, as the headless
// front-end records it.
platform::TraceLine UserEvent(Form& form, const UserAction& a) {
  platform::TraceLine line("user");
  line.Str("action", ActionName(a.kind)).Str("form", form.ClassName());
  switch (a.kind) {
    case UserAction::Kind::kSelect:
      line.Str("name", a.control).Int("index", a.index);
      break;
    case UserAction::Kind::kClick:
      line.Str("name", a.control);
      break;
    case UserAction::Kind::kCloseWindow: {
      WindowMenu* menu = form.GetSystemMenu(false);
      line.Bool("accepted", menu && menu->Has(MenuCommand::kClose));
      break;
    }
    case UserAction::Kind::kEnter:
    case UserAction::Kind::kEscape:
      break;
  }
  return line;
}

// What the user did in a modal form, in the words of a dialog's answer.
std::string AnswerName(const UserAction& a) {
  switch (a.kind) {
    case UserAction::Kind::kClick:
      return a.control;
    case UserAction::Kind::kEnter:
      return "enter";
    case UserAction::Kind::kEscape:
      return "escape";
    case UserAction::Kind::kCloseWindow:
      return "close";
    case UserAction::Kind::kSelect:
      return "select";
  }
  return {};
}

}  // namespace

FltkBackend::FltkBackend() {
  if (!OpenDesktopDisplay()) throw std::runtime_error("no desktop display to connect to");
  RegisterFaces();
  ApplyTheme();
  Fl_Tooltip::font(FltkFont(Face::kSans, {}));
  Fl_Tooltip::size(11);
  Fl_Window::default_xclass("tarvo");
  Fl_Window::default_icon(images_.Get(ProgramIcon()));
  // Lets other threads wake the loop (Fl::awake) while it waits.
  Fl::lock();
}

FltkBackend::~FltkBackend() {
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
  windows_[&form] = std::make_unique<FormWindow>(form, *this);
  recorder_.FormCreated(form);
}

void FltkBackend::FormDestroyed(Form& form) {
  dirtyForms_.erase(std::remove(dirtyForms_.begin(), dirtyForms_.end(), &form), dirtyForms_.end());
  for (Component* c : form.Components())
    dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), c), dirty_.end());
  recorder_.FormDestroyed(form);
  windows_.erase(&form);
}

void FltkBackend::FormShown(Form& form) {
  if (FormWindow* w = WindowOf(form)) {
    w->SyncAll();
    w->SyncFrame();
    if (form.Modal()) w->set_modal();
    w->show();
    w->SyncTitleBar();
  }
  InvalidateForm(form);
}

void FltkBackend::FormHidden(Form& form) {
  if (FormWindow* w = WindowOf(form)) w->hide();
  InvalidateForm(form);
}

void FltkBackend::InvalidateForm(Form& form) {
  AddOnce(dirtyForms_, &form);
  recorder_.Invalidate(form);
}

void FltkBackend::Invalidate(Component& component) {
  AddOnce(dirty_, &component);
  recorder_.Invalidate(component);
}

void FltkBackend::Paint() {
  std::vector<Form*> forms;
  forms.swap(dirtyForms_);
  std::vector<Component*> components;
  components.swap(dirty_);
  for (Form* f : forms)
    if (FormWindow* w = WindowOf(*f)) w->SyncFrame();
  for (Component* c : components)
    if (FormWindow* w = WindowOf(c->OwnerForm())) w->Sync(*c);
  for (auto& [form, window] : windows_) window->SyncTitleBar();
  recorder_.Record();
  Fl::flush();
}

void FltkBackend::Fail(const std::string& message) {
  if (failure_.empty()) failure_ = message;
  platform::TraceLine("error").Str("message", message).Emit();
  if (Application* app = Application::Current()) app->Terminate();
  throw FatalUiError(message);
}

std::string FltkBackend::Expectation() const {
  std::string e = actor_ ? actor_->Expectation() : std::string();
  return e.empty() ? "the user has nothing to do" : e;
}

void FltkBackend::UserInput(Form& form, const UserAction& what, std::function<void()> action) {
  Application* app = Application::Current();
  if (!app) return;
  if (form.Modal()) lastAnswer_ = AnswerName(what);
  Form* target = &form;
  std::optional<platform::TraceLine> event;
  if (form.OwnedByApplication()) event = UserEvent(form, what);
  auto act = [this, target, event, action = std::move(action)] {
    if (!windows_.count(target)) return;
    if (event) event->Emit();
    action();
  };
  if (actor_) {
    // The actor waits for the outcome, as the headless front-end does.
    app->Dispatch(act);
  } else {
    app->Post(act);
    ++inputs_;
  }
}

int FltkBackend::RunMessageWindow(const MessageContent& content, const Prompt* prompt) {
  MessageWindow window(content, images_, Fl::w(), Fl::h());
  window.set_modal();
  window.show();
  MessageWindow* outer = message_;
  message_ = &window;
  struct Restore {
    MessageWindow*& slot;
    MessageWindow* value;
    ~Restore() { slot = value; }
  } restore{message_, outer};
  Fl::flush();

  int fallback = content.cancelButton >= 0 ? content.cancelButton : content.defaultButton;
  if (actor_ && prompt) {
    std::optional<std::string> answer = actor_->Answer(*prompt);
    if (!answer) Fail("unexpected " + Describe(*prompt) + "; " + Expectation());
    int index = -1;
    if (*answer == "enter") {
      index = content.defaultButton;
    } else if (*answer == "escape" || *answer == "close") {
      if (content.cancelButton < 0) Fail("\"" + *answer + "\" does not close " + Describe(*prompt));
      if (*answer == "close") window.do_callback();
      index = content.cancelButton;
    } else {
      auto it = std::find(prompt->buttons.begin(), prompt->buttons.end(), *answer);
      if (it == prompt->buttons.end())
        Fail("\"" + *answer + "\" is not a button of " + Describe(*prompt));
      index = static_cast<int>(it - prompt->buttons.begin());
    }
    if (!window.Answer()) window.Button(index)->do_callback();
  } else if (actor_) {
    // Plain boxes are acknowledged without asking.
    window.Button(content.defaultButton)->do_callback();
  } else {
    Application* app = Application::Current();
    while (!window.Answer() && !(app && app->Terminated())) {
      if (app)
        app->HandleMessage();
      else
        Fl::wait(kWaitForever);
    }
  }
  window.hide();
  return window.Answer().value_or(fallback);
}

MsgDlgButton FltkBackend::RunMessageDialog(const MessageDialogRequest& r) {
  Paint();
  if (Failed()) throw FatalUiError(failure_);
  Prompt p;
  p.kind = Prompt::Kind::kMessageDialog;
  p.dialogKind = std::string(DialogTypeName(r.type));
  p.caption = r.caption;
  p.text = r.text;
  MessageContent content;
  content.caption = r.caption;
  content.text = r.text;
  content.icon = DialogIcon(r.type);
  for (std::size_t i = 0; i < r.buttons.size(); ++i) {
    MsgDlgButton b = r.buttons[i];
    p.buttons.emplace_back(ButtonName(b));
    content.buttons.emplace_back(ButtonCaption(b));
    if (b == r.defaultButton) content.defaultButton = static_cast<int>(i);
    if (r.hasCancelButton && b == r.cancelButton) content.cancelButton = static_cast<int>(i);
  }
  int index = RunMessageWindow(content, &p);
  MsgDlgButton pressed = r.buttons.at(static_cast<std::size_t>(index));
  TraceDialogAnswer(p.dialogKind, p.caption, p.text, p.buttons, ButtonName(pressed));
  return pressed;
}

int FltkBackend::RunMessageBox(std::string_view text, std::string_view caption,
                               std::uint32_t flags) {
  Paint();
  platform::TraceLine("box").Str("caption", caption).Str("text", text).Emit();
  MessageContent content;
  content.caption = std::string(caption);
  content.text = std::string(text);
  if (flags & platform::kMbIconError) content.icon = DialogIcon(MsgDlgType::kError);
  content.buttons = {"OK"};
  content.defaultButton = 0;
  content.cancelButton = 0;
  RunMessageWindow(content, nullptr);
  return 1;
}

void FltkBackend::RunModalForm(Form& form) {
  Paint();
  if (Failed()) throw FatalUiError(failure_);
  FormWindow* window = WindowOf(form);
  Application& app = *form.App();
  Form* outer = modalForm_;
  modalForm_ = &form;
  struct Restore {
    Form*& slot;
    Form* value;
    ~Restore() { slot = value; }
  } restore{modalForm_, outer};
  Fl::flush();
  if (actor_ && window) {
    Prompt p = FormPrompt(form);
    std::optional<std::string> answer = actor_->Answer(p);
    if (!answer) Fail("unexpected " + Describe(p) + "; " + Expectation());
    TraceFormAnswer(p, *answer);
    bool taken = true;
    if (*answer == "enter") {
      taken = form.DefaultButton() != nullptr;
      if (taken) window->PressKey(FL_Enter);
    } else if (*answer == "escape") {
      taken = form.CancelButton() != nullptr;
      if (taken) window->PressKey(FL_Escape);
    } else if (*answer == "close") {
      window->CloseBox();
    } else {
      auto* model = dynamic_cast<BitBtn*>(form.FindComponent(*answer));
      ButtonWidget* button = window->ButtonOf(*answer);
      taken = model && button && model->Enabled() && model->Showing();
      if (taken) button->do_callback();
    }
    if (!taken) Fail("\"" + *answer + "\" does nothing in " + Describe(p));
    if (form.GetModalResult() == ModalResult::kNone && !app.Terminated())
      Fail(Describe(p) + " is still open after \"" + *answer + "\"");
  } else {
    lastAnswer_ = "close";
    while (form.GetModalResult() == ModalResult::kNone && !app.Terminated()) app.HandleMessage();
    TraceFormAnswer(FormPrompt(form), lastAnswer_);
  }
  if (form.GetModalResult() == ModalResult::kNone) form.SetModalResult(ModalResult::kCancel);
}

bool FltkBackend::OfferInput(Application& app, bool busy) {
  if (Failed() || app.Terminated()) return false;
  int before = inputs_;
  Fl::check();
  if (!actor_) return inputs_ != before;
  std::optional<UserAction> action = actor_->NextAction(Moment{busy, platform::NowNs()});
  if (action) {
    Perform(app, *action);
    return true;
  }
  // Nothing else can happen: no worker, no timer, no message.
  if (!busy && !app.HasRunningTimer() && app.Queue().Empty())
    Fail("the window waits for the user, but " + Expectation());
  return false;
}

void FltkBackend::DiscardPendingInput() {
  // The events the window system holds are taken now with the keys among
  // them dropped: keys typed ahead, or the repeats of a key held down.
  const Fl_Event_Dispatch previous = Fl::event_dispatch();
  Fl::event_dispatch([](int event, Fl_Window* window) {
    if (event == FL_KEYDOWN || event == FL_KEYUP || event == FL_SHORTCUT) return 1;
    return Fl::handle_(event, window);
  });
  Fl::check();
  Fl::event_dispatch(previous);
}

void FltkBackend::Perform(Application& app, const UserAction& a) {
  Paint();
  Form* form = app.MainForm();
  FormWindow* window = form ? WindowOf(*form) : nullptr;
  if (!form || !form->Visible() || !window) Fail("no window to act on");
  switch (a.kind) {
    case UserAction::Kind::kSelect: {
      ComboBox* list = nullptr;
      if (a.control.empty()) {
        for (Component* c : form->Components())
          if ((list = dynamic_cast<ComboBox*>(c))) break;
      } else {
        list = dynamic_cast<ComboBox*>(form->FindComponent(a.control));
      }
      UserAction named = UserAction::Select(a.index, list ? list->Name() : a.control);
      DropDownWidget* widget = list ? window->ListOf(list->Name()) : nullptr;
      std::string problem;
      if (!list || !widget)
        problem = "select: no list " + a.control + " in " + form->ClassName();
      else if (!list->Enabled() || !list->Showing())
        problem = "select: " + list->Name() + " is disabled";
      else if (a.index < 0 || a.index >= list->ItemCount())
        problem = "select: " + list->Name() + " has no line " + std::to_string(a.index);
      if (!problem.empty()) {
        UserEvent(*form, named).Emit();
        Fail(problem);
      }
      widget->Pick(a.index);
      break;
    }
    case UserAction::Kind::kClick: {
      auto* model = dynamic_cast<BitBtn*>(form->FindComponent(a.control));
      ButtonWidget* button = window->ButtonOf(a.control);
      std::string problem;
      if (!model || !button)
        problem = "click: no button " + a.control + " in " + form->ClassName();
      else if (!model->Enabled() || !model->Showing())
        problem = "click: " + a.control + " is " + (model->Enabled() ? "hidden" : "disabled");
      if (!problem.empty()) {
        UserEvent(*form, a).Emit();
        Fail(problem);
      }
      button->do_callback();
      break;
    }
    case UserAction::Kind::kCloseWindow:
      window->CloseBox();
      break;
    case UserAction::Kind::kEnter:
    case UserAction::Kind::kEscape: {
      bool enter = a.kind == UserAction::Kind::kEnter;
      if (!(enter ? form->DefaultButton() : form->CancelButton())) {
        UserEvent(*form, a).Emit();
        Fail(std::string(ActionName(a.kind)) + ": no button takes it in " + form->ClassName());
      }
      window->PressKey(enter ? FL_Enter : FL_Escape);
      break;
    }
  }
}

void FltkBackend::WaitForEvents(Application& app, std::int64_t deadlineNs) {
  if (!app.Queue().Empty() || (message_ && message_->Answer())) return;
  if (actor_ && platform::IsVirtualTime()) {
    // The clock is the scheduler's: the wait must go through it.
    Fl::check();
    app.Queue().Wait(deadlineNs);
    return;
  }
  double seconds =
      deadlineNs < 0 ? kWaitForever : static_cast<double>(deadlineNs - platform::NowNs()) / 1e9;
  if (seconds <= 0) return;
  Fl::wait(seconds);
}

void FltkBackend::Wake() {
  Fl::awake();
}

}  // namespace tarvo::toolkit::desktop
