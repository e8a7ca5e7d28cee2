#include "toolkit/headless/HeadlessBackend.h"

#include <algorithm>

#include "platform/Clock.h"
#include "toolkit/Application.h"
#include "toolkit/BitBtn.h"
#include "toolkit/ComboBox.h"
#include "toolkit/ControlTrace.h"
#include "toolkit/Form.h"
#include "toolkit/FormPrompt.h"
#include "toolkit/Label.h"
#include "toolkit/PromptTrace.h"
#include "toolkit/TextMetric.h"

namespace tarvo::toolkit {

namespace {

// Everything after the clock reading: the part that says what changed.
std::string StateOf(const platform::TraceLine& line) {
  std::string text = line.Text();
  return text.substr(text.find(",\"ev\""));
}

bool Traced(const Form& form) {
  return form.OwnedByApplication();
}

}  // namespace

Size HeadlessBackend::MeasureText(std::string_view text, const Font& font) const {
  return FixedMetricMeasure(text, font);
}

void HeadlessBackend::FormCreated(Form& form) {
  if (!Traced(form)) return;
  InvalidateForm(form);
  for (Component* c : form.Components()) Invalidate(*c);
}

void HeadlessBackend::FormDestroyed(Form& form) {
  dirtyForms_.erase(std::remove(dirtyForms_.begin(), dirtyForms_.end(), &form), dirtyForms_.end());
  for (Component* c : form.Components()) {
    dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), c), dirty_.end());
    recorded_.erase({c, 0});
    recorded_.erase({c, 1});
  }
  recorded_.erase({&form, 0});
}

void HeadlessBackend::InvalidateForm(Form& form) {
  if (!Traced(form)) return;
  if (std::find(dirtyForms_.begin(), dirtyForms_.end(), &form) == dirtyForms_.end())
    dirtyForms_.push_back(&form);
}

void HeadlessBackend::Invalidate(Component& c) {
  if (!Traced(c.OwnerForm())) return;
  if (std::find(dirty_.begin(), dirty_.end(), &c) == dirty_.end()) dirty_.push_back(&c);
}

void HeadlessBackend::EmitIfChanged(const void* object, int aspect,
                                    const platform::TraceLine& line) {
  std::string state = StateOf(line);
  std::string& last = recorded_[{object, aspect}];
  if (last == state) return;
  last = state;
  line.Emit();
}

void HeadlessBackend::Paint() {
  std::vector<Form*> forms;
  forms.swap(dirtyForms_);
  std::vector<Component*> components;
  components.swap(dirty_);
  for (Form* f : forms) EmitIfChanged(f, 0, WindowEvent(*f));
  for (Component* c : components) {
    if (auto line = ControlEvent(*c)) EmitIfChanged(c, 0, *line);
    if (auto* list = dynamic_cast<ComboBox*>(c)) EmitIfChanged(c, 1, ListEvent(*list));
  }
}

void HeadlessBackend::Fail(const std::string& message) {
  if (failure_.empty()) failure_ = message;
  platform::TraceLine("error").Str("message", message).Emit();
  if (Application* app = Application::Current()) app->Terminate();
  throw FatalUiError(message);
}

std::string HeadlessBackend::Expectation() const {
  if (!actor_) return "nobody plays the user";
  std::string e = actor_->Expectation();
  return e.empty() ? "the user has nothing to do" : e;
}

MsgDlgButton HeadlessBackend::RunMessageDialog(const MessageDialogRequest& r) {
  Paint();
  if (Failed()) throw FatalUiError(failure_);
  Prompt p;
  p.kind = Prompt::Kind::kMessageDialog;
  p.dialogKind = std::string(DialogTypeName(r.type));
  p.caption = r.caption;
  p.text = r.text;
  for (MsgDlgButton b : r.buttons) p.buttons.emplace_back(ButtonName(b));
  std::optional<std::string> answer = AnswerTo(p);
  if (!answer) Fail("unexpected " + Describe(p) + "; " + Expectation());
  MsgDlgButton pressed = r.defaultButton;
  if (*answer == "enter") {
    pressed = r.defaultButton;
  } else if (*answer == "escape" || *answer == "close") {
    if (!r.hasCancelButton) Fail("\"" + *answer + "\" does not close " + Describe(p));
    pressed = r.cancelButton;
  } else {
    auto it = std::find_if(r.buttons.begin(), r.buttons.end(),
                           [&](MsgDlgButton b) { return ButtonName(b) == *answer; });
    if (it == r.buttons.end()) Fail("\"" + *answer + "\" is not a button of " + Describe(p));
    pressed = *it;
  }
  TraceDialogAnswer(p.dialogKind, p.caption, p.text, p.buttons, ButtonName(pressed));
  return pressed;
}

int HeadlessBackend::RunMessageBox(std::string_view text, std::string_view caption, std::uint32_t) {
  Paint();
  platform::TraceLine("box").Str("caption", caption).Str("text", text).Emit();
  return 1;
}

void HeadlessBackend::RunModalForm(Form& form) {
  Paint();
  if (Failed()) throw FatalUiError(failure_);
  Prompt p = FormPrompt(form);
  std::optional<std::string> answer = AnswerTo(p);
  if (!answer) Fail("unexpected " + Describe(p) + "; " + Expectation());
  TraceFormAnswer(p, *answer);
  Application& app = *form.App();
  bool taken = true;
  app.Dispatch([&] {
    if (*answer == "enter") {
      taken = form.PressEnter();
    } else if (*answer == "escape") {
      taken = form.PressEscape();
    } else if (*answer == "close") {
      form.Close();
    } else {
      auto* button = dynamic_cast<BitBtn*>(form.FindComponent(*answer));
      taken = button && button->ClickByUser();
    }
  });
  if (!taken) Fail("\"" + *answer + "\" does nothing in " + Describe(p));
  if (form.GetModalResult() == ModalResult::kNone && !app.Terminated())
    Fail(Describe(p) + " is still open after \"" + *answer + "\"");
  if (form.GetModalResult() == ModalResult::kNone) form.SetModalResult(ModalResult::kCancel);
}

std::optional<std::string> HeadlessBackend::AnswerTo(const Prompt& prompt) {
  if (enterRepeating_) return "enter";
  std::optional<std::string> answer = actor_ ? actor_->Answer(prompt) : std::nullopt;
  if (answer && *answer == "hold enter") {
    enterRepeating_ = true;
    return "enter";
  }
  return answer;
}

bool HeadlessBackend::OfferInput(Application& app, bool busy) {
  if (Failed() || app.Terminated()) return false;
  std::optional<UserAction> action =
      actor_ ? actor_->NextAction(Moment{busy, platform::NowNs()}) : std::nullopt;
  if (action) {
    Perform(app, *action);
    return true;
  }
  // Nothing else can happen: no worker, no timer, no message. Waiting would
  // be for ever.
  if (!busy && !app.HasRunningTimer() && app.Queue().Empty())
    Fail("the window waits for the user, but " + Expectation());
  return false;
}

void HeadlessBackend::WaitForEvents(Application& app, std::int64_t deadlineNs) {
  app.Queue().Wait(deadlineNs);
}

void HeadlessBackend::Perform(Application& app, const UserAction& a) {
  Paint();
  Form* form = app.MainForm();
  if (!form || !form->Visible()) Fail("no window to act on");
  platform::TraceLine user("user");
  user.Str("action", ActionName(a.kind)).Str("form", form->ClassName());
  switch (a.kind) {
    case UserAction::Kind::kSelect: {
      ComboBox* list = nullptr;
      if (a.control.empty()) {
        for (Component* c : form->Components())
          if ((list = dynamic_cast<ComboBox*>(c))) break;
      } else {
        list = dynamic_cast<ComboBox*>(form->FindComponent(a.control));
      }
      if (!list) Fail("select: no list " + a.control + " in " + form->ClassName());
      user.Str("name", list->Name()).Int("index", a.index).Emit();
      if (!list->Enabled() || !list->Showing()) Fail("select: " + list->Name() + " is disabled");
      if (a.index < 0 || a.index >= list->ItemCount())
        Fail("select: " + list->Name() + " has no line " + std::to_string(a.index));
      app.Dispatch([&] { list->SelectByUser(a.index); });
      break;
    }
    case UserAction::Kind::kClick: {
      auto* button = dynamic_cast<BitBtn*>(form->FindComponent(a.control));
      user.Str("name", a.control).Emit();
      if (!button) Fail("click: no button " + a.control + " in " + form->ClassName());
      if (!button->Enabled() || !button->Showing())
        Fail("click: " + a.control + " is " + (button->Enabled() ? "hidden" : "disabled"));
      app.Dispatch([&] { button->ClickByUser(); });
      break;
    }
    case UserAction::Kind::kCloseWindow: {
      WindowMenu* menu = form->GetSystemMenu(false);
      user.Bool("accepted", menu && menu->Has(MenuCommand::kClose)).Emit();
      app.Dispatch([&] { form->RequestClose(); });
      break;
    }
    case UserAction::Kind::kEnter:
    case UserAction::Kind::kEscape: {
      user.Emit();
      bool taken = false;
      app.Dispatch([&] {
        taken = a.kind == UserAction::Kind::kEnter ? form->PressEnter() : form->PressEscape();
      });
      if (!taken)
        Fail(std::string(ActionName(a.kind)) + ": no button takes it in " + form->ClassName());
      break;
    }
  }
}

}  // namespace tarvo::toolkit
