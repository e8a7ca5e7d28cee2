/*
 * Builds a form's components from its resource and keeps its bounds, caption, visibility and
 * focus, reporting changes to the application's backend when there is one. The constructor makes
 * the components in declaration order and tells the backend last; handlers are attached only when
 * BindEvents gets a table of them. Focus moves among tab stops, which are enabled, showing combo
 * boxes and buttons sorted by tab rank, and ComponentChanged hands it on when the focused control
 * stops being one. Show places and focuses the form, ShowModal runs the backend's modal loop and
 * hides the form afterwards, and Close picks between recording a modal result, terminating the
 * application or hiding.
 */
#include "toolkit/Form.h"

#include <algorithm>

#include "toolkit/Application.h"
#include "toolkit/Backend.h"
#include "toolkit/Bevel.h"
#include "toolkit/BitBtn.h"
#include "toolkit/CaughtError.h"
#include "toolkit/ComboBox.h"
#include "toolkit/GroupBox.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/TextMetric.h"
#include "toolkit/Timer.h"

namespace tarvo::toolkit {

// Frame thickness per side in pixels; callers count it twice, once for each side.
int FrameWidth(BorderStyle style) {
  switch (style) {
    case BorderStyle::kSizeable:
      return 4;
    case BorderStyle::kSingle:
    case BorderStyle::kDialog:
      return 3;
    case BorderStyle::kNone:
      return 0;
  }
  // Reached only for a style value outside the enumerators.
  return 0;
}

namespace {

int CaptionHeight(BorderStyle style) {
  return style == BorderStyle::kNone ? 0 : kCaptionBarHeight;
}

}  // namespace

Form::Form(Object* owner, const FormResource& res)
    : owner_(owner),
      app_(Application::Current()),
      backend_(app_ ? &app_->GetBackend() : nullptr),
      className_(res.className),
      name_(res.name),
      caption_(res.caption),
      position_(res.position),
      borderStyle_(res.borderStyle),
      borderIcons_(res.borderIcons),
      color_(res.color),
      font_(res.font),
      icon_(res.icon),
      events_(res.events) {
  int frame = FrameWidth(borderStyle_);
  // The position comes from the designed bounds and the size from res.size.
  bounds_ = {res.designedBounds.left, res.designedBounds.top, res.size.width, res.size.height};
  // A client-size resource gets both frame sides and the caption bar added: a 300 by 200 client
  // area with a single border becomes 306 wide and 206 + kCaptionBarHeight high.
  if (res.clientSize) {
    bounds_.width += 2 * frame;
    bounds_.height += 2 * frame + CaptionHeight(borderStyle_);
  }
  if (borderIcons_.systemMenu) menu_ = std::make_unique<WindowMenu>();
  // The components exist before FormCreated, so the backend sees all of them.
  Build(res);
  if (backend_) backend_->FormCreated(*this);
}

Form::~Form() {
  if (backend_) backend_->FormDestroyed(*this);
  // Timers leave the message loop with their components.
  order_.clear();
  components_.clear();
}

void Form::Build(const FormResource& res) {
  for (const ControlResource& c : res.controls) {
    // Names must be unique because FindComponent returns the first match and events are bound by
    // name.
    if (FindComponent(c.name))
      throw std::logic_error(className_ + ": " + std::string(c.name) + " twice");
    Control* parent = nullptr;
    if (!c.parent.empty()) {
      // Only a group box declared earlier can be a parent, since a later one has not been built
      // yet.
      parent = dynamic_cast<GroupBox*>(FindComponent(c.parent));
      if (!parent)
        throw std::logic_error(className_ + ": parent " + std::string(c.parent) + " of " +
                               std::string(c.name) + " is not a group box declared before it");
    }
    // A control without its own font takes the form's font.
    const Font& font = c.font ? *c.font : font_;
    std::unique_ptr<Component> made;
    switch (c.kind) {
      case ControlKind::kLabel:
        made = std::make_unique<Label>(*this, c, font, parent);
        break;
      case ControlKind::kComboBox:
        made = std::make_unique<ComboBox>(*this, c, font, parent);
        break;
      case ControlKind::kProgressBar:
        made = std::make_unique<ProgressBar>(*this, c, font, parent);
        break;
      case ControlKind::kBevel:
        made = std::make_unique<Bevel>(*this, c, font, parent);
        break;
      case ControlKind::kGroupBox:
        made = std::make_unique<GroupBox>(*this, c, font, parent);
        break;
      case ControlKind::kImage:
        made = std::make_unique<Image>(*this, c, font, parent);
        break;
      case ControlKind::kBitBtn:
        made = std::make_unique<BitBtn>(*this, c, font, parent);
        break;
      case ControlKind::kTimer:
        // A timer gets neither font nor parent.
        made = std::make_unique<Timer>(*this, c);
        break;
    }
    order_.push_back(made.get());
    components_.push_back(std::move(made));
  }
}

bool Form::OwnedByApplication() const {
  return app_ && owner_ == static_cast<const Object*>(app_);
}

void Form::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  FormChanged();
}

int Form::ClientWidth() const {
  return bounds_.width - 2 * FrameWidth(borderStyle_);
}

int Form::ClientHeight() const {
  return bounds_.height - 2 * FrameWidth(borderStyle_) - CaptionHeight(borderStyle_);
}

void Form::SetPosition(int left, int top) {
  if (left == bounds_.left && top == bounds_.top) return;
  bounds_.left = left;
  bounds_.top = top;
  FormChanged();
}

Component* Form::FindComponent(std::string_view name) const {
  for (Component* c : order_)
    if (c->Name() == name) return c;
  return nullptr;
}

void Form::Place() {
  // A designed position is kept as it is.
  if (position_ == FormPosition::kDesigned) return;
  Rect area{0, 0, 0, 0};
  // Without a backend the screen is taken as 1024 by 768.
  Size screen = backend_ ? backend_->ScreenSize() : Size{1024, 768};
  area.width = screen.width;
  area.height = screen.height;
  if (position_ == FormPosition::kOwnerFormCenter) {
    const Form* owner = dynamic_cast<const Form*>(owner_);
    // If the owner is not a form, the main form is used; the form never centres on itself and
    // falls back to the screen instead.
    if (!owner && app_) owner = app_->MainForm();
    if (owner && owner != this)
      area = {owner->Left(), owner->Top(), owner->Width(), owner->Height()};
  }
  // Centres the form in the area, so a 400-wide form on a 1024-wide screen gets left 312. A form
  // larger than its area would go negative and is clamped to 0.
  int left = area.left + (area.width - bounds_.width) / 2;
  int top = area.top + (area.height - bounds_.height) / 2;
  SetPosition(left < 0 ? 0 : left, top < 0 ? 0 : top);
}

void Form::Show() {
  if (visible_) return;
  Place();
  // A form opens with the focus on its first control in tab order.
  if (!focused_ || ActiveControl() != focused_) Focus(FirstTabStop());
  visible_ = true;
  if (backend_) backend_->FormShown(*this);
  FormChanged();
  auto it = formHandlers_.find(EventKind::kShow);
  // The show handler runs last, after the backend call and the redraw request, so it sees the form
  // visible.
  if (it != formHandlers_.end() && it->second) it->second(this);
}

void Form::Hide() {
  if (!visible_) return;
  visible_ = false;
  if (backend_) backend_->FormHidden(*this);
  FormChanged();
}

ModalResult Form::ShowModal() {
  if (!app_) throw std::logic_error(className_ + ": a modal form needs an application");
  if (visible_) throw std::logic_error(className_ + ": already showing");
  // While modal_ is set, Close records a result instead of hiding the form or ending the
  // application.
  modal_ = true;
  modalResult_ = ModalResult::kNone;
  try {
    Show();
    // When this returns, modalResult_ holds whatever was set during the loop, or kNone if nothing
    // set it.
    backend_->RunModalForm(*this);
  } catch (...) {
    // On any exception the modal state is cleared and the form hidden before rethrowing, so the
    // form can be shown again.
    LogCaughtError("the modal form " + className_, "the form is hidden and the error passed on");
    modal_ = false;
    Hide();
    throw;
  }
  modal_ = false;
  Hide();
  return modalResult_;
}

void Form::Close() {
  // In a modal run Close only records kCancel, and ShowModal hides the form after the loop.
  if (modal_) {
    modalResult_ = ModalResult::kCancel;
    return;
  }
  // Closing the main form terminates the application instead of hiding the form.
  if (app_ && app_->MainForm() == this) {
    app_->Terminate();
    return;
  }
  Hide();
}

bool Form::RequestClose() {
  // Without a system menu that has a close command, the request is refused with false.
  if (!menu_ || !menu_->Has(MenuCommand::kClose)) return false;
  Close();
  return true;
}

WindowMenu* Form::GetSystemMenu(bool revert) {
  if (!menu_) return nullptr;
  // With revert the menu is restored and no menu is returned.
  if (revert) {
    menu_->Revert();
    return nullptr;
  }
  return menu_.get();
}

int Form::TabRank(const Control& control) const {
  // An explicit tab order wins; otherwise the position in declaration order is the rank. The two
  // kinds of rank can be equal, and the stable sort then keeps declaration order.
  if (control.TabOrder() >= 0) return control.TabOrder();
  return static_cast<int>(std::find(order_.begin(), order_.end(), &control) - order_.begin());
}

std::vector<Control*> Form::TabStops() const {
  std::vector<Control*> stops;
  for (Component* c : order_) {
    if (c->Kind() != ControlKind::kComboBox && c->Kind() != ControlKind::kBitBtn) continue;
    auto* control = static_cast<Control*>(c);
    // Skips disabled controls and those hidden themselves or through a group box.
    if (control->Enabled() && control->Showing()) stops.push_back(control);
  }
  std::stable_sort(stops.begin(), stops.end(), [this](const Control* a, const Control* b) {
    return TabRank(*a) < TabRank(*b);
  });
  return stops;
}

Control* Form::FirstTabStop() const {
  const std::vector<Control*> stops = TabStops();
  return stops.empty() ? nullptr : stops.front();
}

Control* Form::ActiveControl() const {
  const std::vector<Control*> stops = TabStops();
  if (stops.empty()) return nullptr;
  // The focused control keeps the focus while it is still a tab stop.
  if (focused_ && std::find(stops.begin(), stops.end(), focused_) != stops.end()) return focused_;
  // A negative recorded rank gives the first stop.
  if (focusRank_ < 0) return stops.front();
  // The focused control went away: the next one in tab order has it.
  auto next = std::find_if(stops.begin(), stops.end(),
                           [this](const Control* c) { return TabRank(*c) > focusRank_; });
  // Wraps to the first stop when no stop ranks after the lost one: with ranks 0, 2 and 5 and focus
  // lost at 5, rank 0 gets it.
  return next != stops.end() ? *next : stops.front();
}

void Form::Focus(Control* control) {
  if (control == focused_) return;
  focused_ = control;
  // Focusing nullptr keeps the old rank, so ActiveControl can still find the stop after it.
  if (control) focusRank_ = TabRank(*control);
  FormChanged();
}

bool Form::SetActiveControl(Control* control) {
  const std::vector<Control*> stops = TabStops();
  // Anything that is not a current tab stop is refused, and the focus stays where it was.
  if (!control || std::find(stops.begin(), stops.end(), control) == stops.end()) return false;
  Focus(control);
  return true;
}

void Form::SelectNext(bool forward) {
  const std::vector<Control*> stops = TabStops();
  if (stops.empty()) return;
  Control* current = ActiveControl();
  const int n = static_cast<int>(stops.size());
  const int at = static_cast<int>(std::find(stops.begin(), stops.end(), current) - stops.begin());
  // Wraps both ways: with 3 stops, forward from 2 gives 0, and back from 0 gives (-1 % 3 + 3) % 3
  // = 2.
  Focus(stops[static_cast<std::size_t>(((at + (forward ? 1 : -1)) % n + n) % n)]);
}

BitBtn* Form::EnterButton() const {
  // Enter goes to the focused control when it is a button, and otherwise to the default button.
  if (auto* focused = dynamic_cast<BitBtn*>(ActiveControl())) return focused;
  return DefaultButton();
}

BitBtn* Form::DefaultButton() const {
  for (Component* c : order_)
    if (auto* b = dynamic_cast<BitBtn*>(c); b && b->IsDefault() && b->Enabled() && b->Showing())
      return b;
  return nullptr;
}

BitBtn* Form::CancelButton() const {
  for (Component* c : order_)
    if (auto* b = dynamic_cast<BitBtn*>(c); b && b->IsCancel() && b->Enabled() && b->Showing())
      return b;
  return nullptr;
}

bool Form::PressEnter() {
  BitBtn* b = EnterButton();
  if (!b) return false;
  b->Click();
  return true;
}

bool Form::PressEscape() {
  BitBtn* b = CancelButton();
  if (!b) return false;
  b->Click();
  return true;
}

void Form::BindEvents(const std::map<std::string_view, Handler>& handlers) {
  for (const EventBinding& e : events_) {
    auto it = handlers.find(e.handler);
    // A missing handler or unknown control throws logic_error, and bindings made before it stay in
    // place.
    if (it == handlers.end())
      throw std::logic_error(className_ + ": no handler " + std::string(e.handler));
    // An empty control name binds the event to the form itself.
    if (e.control.empty()) {
      formHandlers_[e.event] = it->second;
      continue;
    }
    Component* c = FindComponent(e.control);
    if (!c)
      throw std::logic_error(className_ + ": event of unknown control " + std::string(e.control));
    c->SetHandler(e.event, it->second);
  }
}

void Form::FireDestroy() {
  // The destroy handler runs once; later calls do nothing.
  if (destroyed_) return;
  destroyed_ = true;
  auto it = formHandlers_.find(EventKind::kDestroy);
  if (it != formHandlers_.end() && it->second) it->second(this);
}

Size Form::MeasureText(std::string_view text, const Font& font) const {
  // Without a backend, FixedMetricMeasure still gives a defined size.
  return backend_ ? backend_->MeasureText(text, font) : FixedMetricMeasure(text, font);
}

void Form::ComponentChanged(Component& c) {
  // A focused control that is disabled or hidden (itself or its group box)
  // hands the focus on at once, so that every front-end sees the same focus.
  if (focused_ && (&c == focused_ || c.Kind() == ControlKind::kGroupBox)) {
    Control* now = ActiveControl();
    if (now != focused_) Focus(now);
  }
  // The backend is told after the focus is updated, so it sees the new focus.
  if (backend_) backend_->Invalidate(c);
}

void Form::FormChanged() {
  if (backend_) backend_->InvalidateForm(*this);
}

}  // namespace tarvo::toolkit
