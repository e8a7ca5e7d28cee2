/*
 * Runs the toolkit on a terminal. It keeps the list of forms and a stack of modal layers (message
 * dialogs or modal forms). When something has marked the screen dirty, it paints everything into a
 * fresh canvas and sends only the changes through the ScreenWriter. Decoded keys become form
 * commands or dialog answers. RunDialog and RunModalForm push a layer with a LayerGuard and call
 * Turn until the layer has an answer or a modal result; the top layer receives all keys and
 * scripted input (TakeInput). A held end signal is shown in the status line until the application
 * allows the end, and then the process ends through TerminalSession.
 */
#include "toolkit/terminal/TerminalBackend.h"

#include <algorithm>
#include <climits>
#include <functional>

#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/OutcomeNotice.h"
#include "toolkit/Application.h"
#include "toolkit/BitBtn.h"
#include "toolkit/ComboBox.h"
#include "toolkit/EndSignalHold.h"
#include "toolkit/Form.h"
#include "toolkit/MessageQueue.h"
#include "toolkit/ModelInput.h"
#include "toolkit/terminal/CellWidth.h"
#include "toolkit/terminal/FormPainter.h"
#include "toolkit/terminal/TerminalSizeNotice.h"

namespace tarvo::toolkit::terminal {

namespace {

// How long a lone Escape byte waits for the rest of a key sequence.
constexpr std::int64_t kEscapeWaitNs = 50'000'000;

// Custom dialogs get no sign; the return after the switch covers other values.
DialogSign SignOf(MsgDlgType type) {
  switch (type) {
    case MsgDlgType::kWarning:
      return DialogSign::kWarning;
    case MsgDlgType::kError:
      return DialogSign::kError;
    case MsgDlgType::kInformation:
      return DialogSign::kInformation;
    case MsgDlgType::kConfirmation:
      return DialogSign::kConfirmation;
    case MsgDlgType::kCustom:
      return DialogSign::kNone;
  }
  return DialogSign::kNone;
}

// Rounds up so that a wait never ends before the deadline: 1.2 ms left gives 2. A deadline already
// past gives 0, and the result is capped at INT_MAX.
int MillisecondsUntil(std::int64_t deadlineNs) {
  const std::int64_t left = deadlineNs - platform::NowNs();
  if (left <= 0) return 0;
  return static_cast<int>(std::min<std::int64_t>((left + 999'999) / 1'000'000, INT_MAX));
}

// With an application the function is handed to its Dispatch; without one it is called directly.
void Run(Application* app, const std::function<void()>& fn) {
  if (app)
    app->Dispatch(fn);
  else
    fn();
}

}  // namespace

// Ties a layer's place on the stack to a scope. The layer is pushed on construction and removed by
// pointer on destruction, with a repaint requested both times, so an exception leaving a modal
// loop still takes the layer off the screen.
class TerminalBackend::LayerGuard {
 public:
  LayerGuard(TerminalBackend& backend, Layer& layer) : backend_(backend), layer_(&layer) {
    backend_.layers_.push_back(layer_);
    backend_.dirty_ = true;
  }
  ~LayerGuard() {
    auto& layers = backend_.layers_;
    layers.erase(std::remove(layers.begin(), layers.end(), layer_), layers.end());
    backend_.dirty_ = true;
  }
  LayerGuard(const LayerGuard&) = delete;
  LayerGuard& operator=(const LayerGuard&) = delete;

 private:
  TerminalBackend& backend_;
  Layer* layer_;
};

TerminalBackend::TerminalBackend()
    : theme_{session_.Colours(), session_.Unicode()}, writer_(session_.Colours()) {}

TerminalBackend::~TerminalBackend() = default;

Size TerminalBackend::MeasureText(std::string_view text, const Font&) const {
  return TextPixels(text);
}

// The last cell row is kept for the key-help line, and at least 1 row is always reported.
Size TerminalBackend::ScreenSize() const {
  const Size cells = session_.CellSize();
  return ToPixels(cells.width, std::max(1, cells.height - 1));  // the last row is for key help
}

void TerminalBackend::FormCreated(Form& form) {
  forms_.push_back(&form);
  dirty_ = true;
}

void TerminalBackend::FormDestroyed(Form& form) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), &form), forms_.end());
  // The form's keyboard state is dropped with it, so that no keyboard outlives its form.
  keyboards_.erase(&form);
  dirty_ = true;
}

void TerminalBackend::FormShown(Form&) {
  dirty_ = true;
}

void TerminalBackend::FormHidden(Form&) {
  dirty_ = true;
}

void TerminalBackend::InvalidateForm(Form&) {
  dirty_ = true;
}

void TerminalBackend::Invalidate(Component&) {
  dirty_ = true;
}

// A form's keyboard is made on first use and kept until FormDestroyed.
FormKeyboard& TerminalBackend::KeyboardOf(Form& form) {
  std::unique_ptr<FormKeyboard>& k = keyboards_[&form];
  if (!k) k = std::make_unique<FormKeyboard>(form);
  return *k;
}

// Does nothing unless something is dirty or the terminal asked for a full redraw. The terminal is
// entered only once there is something to show. If any made window would not fit, only the size
// notice is drawn. Otherwise the ordinary forms, then the layers, then the status line are painted
// and the changes are sent.
void TerminalBackend::Paint() {
  if (finished_) return;  // the outcome is on the restored terminal
  if (TerminalSession::TakeRedraw()) {
    // After the terminal's own redraw request the writer's copy no longer matches the screen, so
    // everything is sent again.
    writer_.Forget();
    dirty_ = true;
  }
  if (!dirty_) return;
  Application* app = Application::Current();
  Form* main = app ? app->MainForm() : nullptr;
  const auto inLayer = [&](const Form* f) {
    return std::any_of(layers_.begin(), layers_.end(),
                       [&](const Layer* l) { return l->form == f; });
  };
  const bool anything = !layers_.empty() || std::any_of(forms_.begin(), forms_.end(),
                                                        [](const Form* f) { return f->Visible(); });
  if (!session_.Entered()) {
    if (!anything) return;  // nothing to show yet: leave the terminal alone
    session_.Enter();
    writer_.Forget();
  }
  dirty_ = false;

  const Size size = session_.CellSize();
  Canvas canvas(size.width, size.height, theme_.Desktop());
  // The window area leaves out the last row, which belongs to the status line.
  const CellRect area{0, 0, size.width, std::max(1, size.height - 1)};

  // Every window the program has made must fit whole, with the key-help line
  // below it: also the main window while the start-up's questions come first.
  Size need;
  for (const Form* f : forms_) {
    const CellRect outer = PlaceForm(*f, area, nullptr).outer;
    // The + 1 reserves the key-help row below the tallest window.
    need = {std::max(need.width, outer.cols), std::max(need.height, outer.rows + 1)};
  }
  const std::string tooSmall = TerminalSizeNotice(size, need);
  tooSmall_ = !tooSmall.empty();
  if (tooSmall_) {
    // Wrapped at blanks, so that even a narrow terminal shows the whole line.
    const std::size_t width = static_cast<std::size_t>(std::max(1, size.width));
    std::string_view rest = tooSmall;
    // Wraps at the last blank within width + 1 characters. With width 10, "abc defgh ijk" takes
    // "abc defgh", drops the blank, then takes "ijk". With no blank, or a blank only at the start,
    // the line is cut hard at the width.
    for (int row = 0; !rest.empty() && row < size.height; ++row) {
      std::size_t take = rest.size();
      if (take > width) {
        const std::size_t blank = rest.substr(0, width + 1).rfind(' ');
        take = blank == std::string_view::npos || blank == 0 ? width : blank;
      }
      canvas.Text(0, row, rest.substr(0, take), theme_.Notice());
      rest.remove_prefix(take);
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
    session_.Write(writer_.Update(canvas));
    return;
  }
  std::map<const Form*, CellRect> placed;
  // Forms are placed relative to their owner form, or to the main form when they have none. A form
  // that is its own owner, or whose owner is not painted yet, gets no owner rectangle.
  const auto ownerRect = [&](const Form& f) -> const CellRect* {
    const Form* owner = dynamic_cast<const Form*>(f.Owner());
    if (!owner) owner = main;
    auto it = placed.find(owner);
    return it == placed.end() || owner == &f ? nullptr : &it->second;
  };

  // Windows that stay, in the order they were made, then the modal ones.
  for (Form* f : forms_) {
    // Forms shown as layers are skipped here so that they are painted once, above the rest. Only
    // the main form is drawn as active, and only while no layer is open.
    if (!f->Visible() || inLayer(f)) continue;
    const FormPlacement p = PlaceForm(*f, area, ownerRect(*f));
    PaintForm(canvas, theme_, *f, p, &KeyboardOf(*f), layers_.empty() && f == main);
    placed[f] = p.outer;
  }
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    Layer* layer = layers_[i];
    // Layers are painted in stack order, so later ones cover earlier ones, and only the top one is
    // drawn as active.
    const bool top = i + 1 == layers_.size();
    if (layer->dialog) {
      layer->dialog->Paint(canvas, theme_, area);
    } else if (layer->form) {
      const FormPlacement p = PlaceForm(*layer->form, area, ownerRect(*layer->form));
      PaintForm(canvas, theme_, *layer->form, p, layer->keyboard.get(), top);
      placed[layer->form] = p.outer;
    }
  }
  PaintStatusLine(canvas, main);
  session_.Write(writer_.Update(canvas));
}

void TerminalBackend::PaintStatusLine(Canvas& canvas, Form* main) {
  const int row = canvas.Rows() - 1;
  // With a single row there is no room for a status line beside the windows.
  if (row < 1) return;
  const CellRect line{0, row, canvas.Cols(), 1};
  // While an end signal is held, its notice replaces the key help.
  if (heldSignal_ != 0) {
    canvas.Fill(line, theme_.Notice());
    canvas.Text(1, row,
                "The firmware is being written: the program ends once the write is checked.",
                theme_.Notice());
    return;
  }
  const bool u = theme_.unicode;
  const std::string upDown = u ? "↑↓" : "Up/Down";
  const std::string leftRight = u ? "←→" : "Left/Right";
  std::string help;
  Layer* top = layers_.empty() ? nullptr : layers_.back();
  if (top && top->dialog) {
    help = "Tab " + leftRight + ": button   Enter: press";
    if (top->dialog->HasCancel()) help += "   Esc: cancel";
  } else {
    Form* form = top ? top->form : main;
    if (form && form->Visible()) {
      FormKeyboard& keyboard = top ? *top->keyboard : KeyboardOf(*form);
      Control* focused = keyboard.Focused();
      if (keyboard.PopupOpen()) {
        help = upDown + ": line   Enter: choose   Esc: close the list";
      } else if (dynamic_cast<ComboBox*>(focused)) {
        help = "Tab: next   " + upDown + ": line   Enter: open the list";
      } else if (focused) {
        help = "Tab: next   Enter: press";
      }
      // Esc is offered only for a modal form that has a cancel button.
      if (top && form->CancelButton()) help += "   Esc: cancel";
    }
  }
  canvas.Fill(line, theme_.StatusLine());
  canvas.Text(1, row, help, theme_.StatusLine());
}

void TerminalBackend::ReadInput(int timeoutMs) {
  // While an Escape byte is waiting, the read waits no longer than until that Escape's 50 ms are
  // up. An unlimited wait (-1) becomes that time.
  if (decoder_.Pending()) {
    if (escapeSinceNs_ < 0) escapeSinceNs_ = platform::NowNs();
    const int escape = MillisecondsUntil(escapeSinceNs_ + kEscapeWaitNs);
    timeoutMs = timeoutMs < 0 ? escape : std::min(timeoutMs, escape);
  }
  const std::string bytes = session_.Wait(timeoutMs);
  if (!bytes.empty()) decoder_.Feed(bytes);
  // No pending bytes reset the timer, newly pending bytes start it, and bytes still pending after
  // 50 ms are turned into an Escape key. An Escape with nothing after it therefore becomes a key
  // about 50 ms later.
  if (!decoder_.Pending()) {
    escapeSinceNs_ = -1;
  } else if (escapeSinceNs_ < 0) {
    escapeSinceNs_ = platform::NowNs();
  } else if (platform::NowNs() - escapeSinceNs_ >= kEscapeWaitNs) {
    decoder_.FlushEscape();
    escapeSinceNs_ = -1;
  }
  if (TerminalSession::TakeRedraw()) {
    writer_.Forget();
    dirty_ = true;
  }
}

bool TerminalBackend::OfferInput(Application& app, bool) {
  CheckEnd();
  ReadInput(0);
  Key key;
  // Once the application has ended with no layer open, keys stay in the decoder.
  if (layers_.empty() && app.Terminated()) return false;
  if (!decoder_.Next(key)) return false;
  HandleKey(&app, key);
  return true;
}

void TerminalBackend::DiscardPendingInput() {
  // Whatever the terminal has sent by now is read and dropped: keys typed
  // ahead, or the repeats of a key held down.
  ReadInput(0);
  Key key;
  while (decoder_.Next(key)) {
  }
}

// Returns at once when a key or a message is already waiting. A negative deadline waits until
// input arrives.
void TerminalBackend::WaitForEvents(Application& app, std::int64_t deadlineNs) {
  CheckEnd();
  if (decoder_.Ready() || !app.Queue().Empty()) return;
  ReadInput(deadlineNs < 0 ? -1 : MillisecondsUntil(deadlineNs));
  CheckEnd();
}

void TerminalBackend::Wake() {
  TerminalSession::Wake();
}

void TerminalBackend::Turn(Application* app) {
  // A loop that runs, or has something posted to run, takes its turn; one that
  // has ended would not wait for anything, so the waiting is done here.
  if (app && (!app->Terminated() || !app->Queue().Empty())) {
    app->HandleMessage();
    return;
  }
  Paint();
  CheckEnd();
  Key key;
  if (decoder_.Next(key))
    HandleKey(nullptr, key);
  else
    ReadInput(-1);
}

void TerminalBackend::HandleKey(Application* app, const Key& key) {
  // Every key requests a repaint, even one that changes nothing.
  dirty_ = true;
  // Keys on windows the user cannot see would act blindly.
  if (tooSmall_) return;
  Layer* top = layers_.empty() ? nullptr : layers_.back();
  if (top && top->dialog) {
    // Setting the answer ends the RunDialog loop for this layer.
    if (std::optional<int> pressed = top->dialog->HandleKey(key)) top->answer = *pressed;
    return;
  }
  if (top && top->form) {
    HandleFormKey(app, *top->form, *top->keyboard, top, key);
    return;
  }
  Form* main = app ? app->MainForm() : nullptr;
  // The main form takes keys only while there is an application, the form is visible and the
  // application has not ended.
  if (!main || !main->Visible() || app->Terminated()) return;
  HandleFormKey(app, *main, KeyboardOf(*main), nullptr, key);
}

void TerminalBackend::HandleFormKey(Application* app, Form& form, FormKeyboard& keyboard,
                                    Layer* layer, const Key& key) {
  const FormCommand command = keyboard.HandleKey(key);
  // The input is reported, then carried out.
  const auto act = [&](const UserAction& what, const std::function<void()>& fn) {
    Listener().UserActed(form, what);
    Run(app, fn);
  };
  switch (command.kind) {
    case FormCommand::Kind::kClick: {
      // The static casts rely on the keyboard reporting clicks only for BitBtn controls and
      // selections only for ComboBox controls.
      auto* button = static_cast<BitBtn*>(command.control);
      act(UserAction::Click(button->Name()), [button] { button->ClickByUser(); });
      break;
    }
    case FormCommand::Kind::kSelect: {
      auto* list = static_cast<ComboBox*>(command.control);
      const int index = command.index;
      act(UserAction::Select(index, list->Name()), [list, index] { list->SelectByUser(index); });
      break;
    }
    case FormCommand::Kind::kEnter:
      act(UserAction::Enter(), [&form] { form.PressEnter(); });
      break;
    case FormCommand::Kind::kEscape:
      // Escape on the main window without a cancel button does what the
      // title bar's close box does, which is nothing once Close has left the
      // menu.
      if (layer || form.CancelButton())
        act(UserAction::Escape(), [&form] { form.PressEscape(); });
      else
        act(UserAction::CloseWindow(), [&form] { form.RequestClose(); });
      break;
    case FormCommand::Kind::kRedraw:
    case FormCommand::Kind::kNone:
      break;
  }
}

void TerminalBackend::RunDialog(Layer& layer) {
  LayerGuard guard(*this, layer);
  Application* app = Application::Current();
  Listener().DialogShown();
  while (layer.answer < 0) Turn(app);
}

MsgDlgButton TerminalBackend::RunMessageDialog(const MessageDialogRequest& request) {
  std::vector<MsgDlgButton> buttons = request.buttons;
  // A request with no buttons gets a single OK.
  if (buttons.empty()) buttons.push_back(MsgDlgButton::kOk);
  std::vector<std::string> captions;
  int defaultIndex = 0;
  int cancelIndex = -1;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    captions.emplace_back(ButtonCaption(buttons[i]));
    // If the default button is not among the buttons, the first one is the default. With repeated
    // buttons the last match wins for both the default and the cancel index.
    if (buttons[i] == request.defaultButton) defaultIndex = static_cast<int>(i);
    if (request.hasCancelButton && buttons[i] == request.cancelButton)
      cancelIndex = static_cast<int>(i);
  }
  const std::string caption =
      request.caption.empty() ? std::string(DialogCaption(request.type)) : request.caption;
  Layer layer;
  layer.dialog = std::make_unique<MessageDialogView>(caption, request.text, SignOf(request.type),
                                                     captions, defaultIndex, cancelIndex);
  for (MsgDlgButton b : buttons) layer.names.emplace_back(ButtonName(b));
  layer.defaultIndex = defaultIndex;
  layer.cancelIndex = cancelIndex;
  RunDialog(layer);
  // The chosen index is mapped back to the button it stands for.
  return buttons[static_cast<std::size_t>(layer.answer)];
}

int TerminalBackend::RunMessageBox(std::string_view text, std::string_view caption,
                                   std::uint32_t flags) {
  Layer layer;
  // Only the error-icon flag is read; any other flag shows no sign.
  const DialogSign sign =
      (flags & platform::kMbIconError) != 0 ? DialogSign::kError : DialogSign::kNone;
  // Escape closes a box with a single OK as well.
  layer.dialog = std::make_unique<MessageDialogView>(std::string(caption), std::string(text), sign,
                                                     std::vector<std::string>{"OK"}, 0, 0);
  layer.names = {"OK"};
  layer.cancelIndex = 0;
  RunDialog(layer);
  // Returns 1 however the box was closed.
  return 1;
}

void TerminalBackend::RunModalForm(Form& form) {
  Layer layer;
  layer.form = &form;
  layer.keyboard = std::make_unique<FormKeyboard>(form);
  {
    LayerGuard guard(*this, layer);
    Application* app = form.App();
    Listener().DialogShown();
    while (form.GetModalResult() == ModalResult::kNone && !(app && app->Terminated())) Turn(app);
  }
  // A form left without a result, because the application ended, counts as cancelled.
  if (form.GetModalResult() == ModalResult::kNone) form.SetModalResult(ModalResult::kCancel);
}

bool TerminalBackend::TakeInput(Application& app, const UserAction& input) {
  dirty_ = true;
  Layer* top = layers_.empty() ? nullptr : layers_.back();
  // For a dialog, Enter picks the default button, Escape and close pick the cancel button, and a
  // click is matched by button name. Selections and a missing cancel button are refused with
  // false.
  if (top && top->dialog) {
    int index = -1;
    switch (input.kind) {
      case UserAction::Kind::kEnter:
        index = top->defaultIndex;
        break;
      case UserAction::Kind::kEscape:
      case UserAction::Kind::kCloseWindow:
        index = top->cancelIndex;
        break;
      case UserAction::Kind::kClick: {
        auto it = std::find(top->names.begin(), top->names.end(), input.control);
        if (it != top->names.end()) index = static_cast<int>(it - top->names.begin());
        break;
      }
      case UserAction::Kind::kSelect:
        break;
    }
    if (index < 0) return false;
    top->answer = index;
    return true;
  }
  if (top && top->form) return TakeModalFormInput(app, *top->form, input);
  Form* main = app.MainForm();
  if (!main || !main->Visible()) return false;
  return TakeMainWindowInput(app, *main, input, Listener());
}

void TerminalBackend::CheckEnd() {
  const int sig = EndSignalHold::Pending();
  if (sig == 0) return;
  // While the end must wait, the signal is only recorded, and a repaint is requested the first
  // time so the status line shows the notice.
  if (Application::EndRequestMustWait()) {
    if (heldSignal_ != sig) {
      heldSignal_ = sig;
      dirty_ = true;
    }
    return;
  }
  Listener().EndRequested(sig, false);
  EndByKeptRequest(sig);
}

void TerminalBackend::EndByKeptRequest(int sig) {
  // The program ends before it could report what it did: say it on the
  // restored terminal.
  if (const std::string notices = platform::OutcomeNotices(); !notices.empty()) {
    session_.Leave();
    session_.Write(notices);
  }
  TerminalSession::EndProcess(sig);
}

void TerminalBackend::ShowOutcome(std::string_view outcome) {
  // finished_ stops any later Paint from covering the outcome.
  finished_ = true;
  session_.Leave();
  session_.Write(outcome);
}

}  // namespace tarvo::toolkit::terminal
