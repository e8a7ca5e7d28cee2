/*
 * Mirrors one form as an FLTK double-buffered window. The constructor builds one widget per
 * control into views_, keyed by component, and Sync copies a control's bounds, visibility, enabled
 * state, hint and kind-specific state onto its widget. Widget callbacks and the close box do not
 * act on the model directly: each hands the backend's UserInput a UserAction and a closure, and
 * the closure calls the model. Focus flows both ways. ApplyFocus moves FLTK's focus to the model's
 * active control, TakeFocusFromWidgets tells the model where FLTK's focus went, and
 * SyncEnterButton marks the Enter button after either.
 */
#include "toolkit/desktop/FormWindow.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>

#include "toolkit/Bevel.h"
#include "toolkit/BitBtn.h"
#include "toolkit/ComboBox.h"
#include "toolkit/GroupBox.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/UserActor.h"
#include "toolkit/desktop/ButtonWidget.h"
#include "toolkit/desktop/DropDownWidget.h"
#include "toolkit/desktop/FltkBackend.h"
#include "toolkit/desktop/FrameWidget.h"
#include "toolkit/desktop/GroupBoxWidget.h"
#include "toolkit/desktop/PictureWidget.h"
#include "toolkit/desktop/ProgressWidget.h"
#include "toolkit/desktop/TextWidget.h"
#include "toolkit/desktop/Theme.h"

namespace tarvo::toolkit::desktop {

namespace {

// Controls drawn on their parent's surface rather than being windows.
bool Drawn(ControlKind kind) {
  return kind == ControlKind::kLabel || kind == ControlKind::kBevel || kind == ControlKind::kImage;
}

int CaptionHeight(const Form& form) {
  // SyncFrame adds this to place the client area below the caption bar; a borderless form has
  // none.
  return form.GetBorderStyle() == BorderStyle::kNone ? 0 : kCaptionBarHeight;
}

}  // namespace

FormWindow::FormWindow(Form& form, FltkBackend& backend)
    : Fl_Double_Window(form.ClientWidth(), form.ClientHeight()), form_(form), backend_(backend) {
  // Closes the window's group, so widgets made later are not added to it by themselves; Build adds
  // each one explicitly.
  end();
  color(ToFltk(form.GetColor()));
  callback(OnClose);
  // A null parent selects the form's top-level controls.
  Build(nullptr, this);
  if (form.GetBorderStyle() == BorderStyle::kSizeable) {
    // The user may resize the window; the controls keep their places, as
    // they have no anchors but the top-left corner.
    auto* corner = new Fl_Box(w() - 1, h() - 1, 1, 1);
    add(corner);
    resizable(corner);
  } else {
    // With no resizable widget, FLTK does not let the user resize the window.
    resizable(nullptr);
  }
  SyncAll();
  SyncFrame();
}

FormWindow::~FormWindow() {
  hide();
}

void FormWindow::Build(Control* parent, Fl_Group* into) {
  // Drawn controls are added in the first pass. Since FLTK draws children in order, the other
  // widgets are painted over them.
  for (bool drawnPass : {true, false}) {
    for (Component* c : form_.Components()) {
      auto* control = dynamic_cast<Control*>(c);
      if (!control || control->Parent() != parent || Drawn(c->Kind()) != drawnPass) continue;
      Fl_Widget* widget = Create(*control);
      into->add(widget);
      views_[c] = {control, widget};
      // A group box's children are added into its widget, which then holds and draws them.
      if (c->Kind() == ControlKind::kGroupBox) Build(control, static_cast<Fl_Group*>(widget));
    }
  }
}

Fl_Widget* FormWindow::Create(Control& control) {
  Rect r = control.ClientBounds();
  Fl_Group* saved = Fl_Group::current();
  // A null current group keeps the widget constructors from adding themselves to whatever group is
  // open; the caller adds the widget.
  Fl_Group::current(nullptr);
  Fl_Widget* made = nullptr;
  switch (control.Kind()) {
    case ControlKind::kLabel:
      made = new TextWidget(r.left, r.top, r.width, r.height);
      made->color(ToFltk(form_.GetColor()));
      break;
    case ControlKind::kComboBox:
      made = new DropDownWidget(r.left, r.top, r.width, r.height);
      made->callback(OnList, &control);
      break;
    case ControlKind::kProgressBar:
      made = new ProgressWidget(r.left, r.top, r.width, r.height);
      break;
    case ControlKind::kBevel: {
      auto* frame = new FrameWidget(r.left, r.top, r.width, r.height);
      auto& bevel = static_cast<Bevel&>(control);
      frame->SetShape(bevel.Shape(), bevel.Style());
      made = frame;
      break;
    }
    case ControlKind::kGroupBox: {
      auto* group = new GroupBoxWidget(r.left, r.top, r.width, r.height);
      group->color(ToFltk(form_.GetColor()));
      made = group;
      break;
    }
    case ControlKind::kImage:
      made = new PictureWidget(r.left, r.top, r.width, r.height);
      made->color(ToFltk(form_.GetColor()));
      break;
    case ControlKind::kBitBtn:
      made = new ButtonWidget(r.left, r.top, r.width, r.height);
      made->callback(OnButton, &control);
      break;
    case ControlKind::kTimer:
      break;
  }
  Fl_Group::current(saved);
  return made;
}

void FormWindow::SyncAll() {
  for (Component* c : form_.Components()) Sync(*c);
}

void FormWindow::SyncFrame() {
  // The label is copied only when the caption changes, so the title is not reset on every paint.
  if (form_.Caption() != caption_) {
    caption_ = form_.Caption();
    copy_label(caption_.c_str());
  }
  int frame = FrameWidth(form_.GetBorderStyle());
  int left = form_.Left() + frame;
  // For a form at (100, 50) with a frame of 4 and a caption bar of 20, the client area is placed
  // at (104, 74).
  int top = form_.Top() + frame + CaptionHeight(form_);
  // Only before the window is shown; after that, its place is the window manager's and the user's.
  if (!shown()) position(left, top);
  Fl_RGB_Image* icon = backend_.Images().Get(form_.Icon());
  // An icon is set only on a window not yet shown.
  if (icon && !shown()) this->icon(icon);
}

void FormWindow::SyncTitleBar() {
  if (!shown()) {
    // Cleared while hidden, so the bar is applied again once the window is shown.
    titleBar_.reset();
    return;
  }
  TitleBar bar = TitleBarOf(form_);
  if (titleBar_ == bar) return;
  titleBar_ = bar;
  ApplyTitleBar(*this, bar);
}

void FormWindow::Sync(Component& component) {
  auto it = views_.find(&component);
  if (it == views_.end()) return;
  Control& control = *it->second.control;
  Fl_Widget* widget = it->second.widget;

  Rect r = control.ClientBounds();
  if (widget->x() != r.left || widget->y() != r.top || widget->w() != r.width ||
      widget->h() != r.height) {
    // What the widget covered is the form's again.
    damage(FL_DAMAGE_ALL, widget->x(), widget->y(), widget->w(), widget->h());
    widget->resize(r.left, r.top, r.width, r.height);
    widget->redraw();
  }
  if (control.Visible() && !widget->visible()) widget->show();
  if (!control.Visible() && widget->visible()) widget->hide();
  if (control.Enabled() && !widget->active()) widget->activate();
  if (!control.Enabled() && widget->active()) widget->deactivate();
  const char* tip = widget->tooltip();
  // The hint is copied only when it is shown and differs from the widget's tooltip. An empty hint
  // removes the tooltip.
  if (control.ShowHint() && (!tip || control.Hint() != tip))
    widget->copy_tooltip(control.Hint().empty() ? nullptr : control.Hint().c_str());

  switch (control.Kind()) {
    case ControlKind::kLabel: {
      auto& label = static_cast<Label&>(control);
      auto* text = static_cast<TextWidget*>(widget);
      text->SetFont(label.GetFont());
      text->SetAlignment(label.GetAlignment());
      text->SetLines(label.Lines());
      break;
    }
    case ControlKind::kComboBox: {
      auto& list = static_cast<ComboBox&>(control);
      auto* drop = static_cast<DropDownWidget*>(widget);
      drop->SetListFont(list.GetFont());
      drop->SetItems(list.Items());
      // The selection is set only when it differs, which avoids a redraw.
      if (drop->Selected() != list.ItemIndex()) drop->SetSelected(list.ItemIndex());
      break;
    }
    case ControlKind::kProgressBar: {
      auto& bar = static_cast<ProgressBar&>(control);
      static_cast<ProgressWidget*>(widget)->SetState(bar.Min(), bar.Max(), bar.Position(),
                                                     bar.Smooth());
      break;
    }
    case ControlKind::kGroupBox: {
      auto* group = static_cast<GroupBoxWidget*>(widget);
      group->SetFont(control.GetFont());
      group->SetCaption(control.Caption());
      break;
    }
    case ControlKind::kImage:
      static_cast<PictureWidget*>(widget)->SetPicture(
          backend_.Images().Get(static_cast<Image&>(control).GetPicture()));
      break;
    case ControlKind::kBitBtn: {
      auto& btn = static_cast<BitBtn&>(control);
      auto* button = static_cast<ButtonWidget*>(widget);
      button->SetFont(btn.GetFont());
      button->SetCaption(btn.Caption());
      button->SetDefault(&btn == form_.EnterButton());
      Fl_Image* enabled = nullptr;
      Fl_Image* disabled = nullptr;
      if (!btn.Glyph().Empty()) {
        // With two or more glyphs the image is a strip of that many parts: part 0 is drawn enabled
        // and part 1 disabled. A single glyph gets a greyed copy for the disabled state.
        int parts = btn.NumGlyphs() >= 2 ? btn.NumGlyphs() : 1;
        enabled = backend_.Images().Get(btn.Glyph(), 0, parts);
        disabled = parts >= 2 ? backend_.Images().Get(btn.Glyph(), 1, parts)
                              : backend_.Images().Disabled(btn.Glyph());
      }
      button->SetGlyphs(enabled, disabled);
      break;
    }
    case ControlKind::kBevel:
    case ControlKind::kTimer:
      break;
  }
}

Fl_Widget* FormWindow::WidgetOf(std::string_view controlName) const {
  Component* c = form_.FindComponent(controlName);
  auto it = views_.find(c);
  return it == views_.end() ? nullptr : it->second.widget;
}

ButtonWidget* FormWindow::ButtonOf(std::string_view controlName) const {
  Component* c = form_.FindComponent(controlName);
  // The kind is checked before the cast, because views_ holds widgets of every kind.
  return c && c->Kind() == ControlKind::kBitBtn ? static_cast<ButtonWidget*>(WidgetOf(controlName))
                                                : nullptr;
}

DropDownWidget* FormWindow::ListOf(std::string_view controlName) const {
  Component* c = form_.FindComponent(controlName);
  return c && c->Kind() == ControlKind::kComboBox
             ? static_cast<DropDownWidget*>(WidgetOf(controlName))
             : nullptr;
}

void FormWindow::OnButton(Fl_Widget* widget, void* control) {
  auto* window = static_cast<FormWindow*>(widget->window());
  auto* btn = static_cast<BitBtn*>(control);
  window->backend_.UserInput(window->form_, UserAction::Click(btn->Name()),
                             [btn] { btn->ClickByUser(); });
}

void FormWindow::OnList(Fl_Widget* widget, void* control) {
  auto* window = static_cast<FormWindow*>(widget->window());
  auto* list = static_cast<ComboBox*>(control);
  // Read after FLTK has changed the choice, and captured by value, so the action selects that line
  // even if the widget changes before it runs.
  int index = static_cast<DropDownWidget*>(widget)->Selected();
  window->backend_.UserInput(window->form_, UserAction::Select(index, list->Name()),
                             [list, index] { list->SelectByUser(index); });
}

void FormWindow::OnClose(Fl_Widget* window, void*) {
  static_cast<FormWindow*>(window)->CloseBox();
}

void FormWindow::CloseBox() {
  Form* form = &form_;
  backend_.UserInput(form_, UserAction::CloseWindow(), [form] {
    // A dialog closed by other means than its buttons ends with Cancel; the
    // main window asks its menu, which may have lost its Close entry.
    if (form->Modal())
      form->Close();
    else
      form->RequestClose();
  });
}

void FormWindow::ApplyFocus() {
  // Only while this window is shown and no other window is modal, so focus is not pulled out of a
  // modal dialog.
  if (shown() && (!Fl::modal() || Fl::modal() == this)) {
    auto it = views_.find(form_.ActiveControl());
    // take_focus is called only when the focus is elsewhere, so no extra focus events are raised.
    if (it != views_.end() && Fl::focus() != it->second.widget) it->second.widget->take_focus();
  }
  SyncEnterButton();
}

void FormWindow::TakeFocusFromWidgets() {
  Fl_Widget* focused = Fl::focus();
  // Focus in another window, or none at all, leaves this form's model alone.
  if (!focused || !contains(focused)) return;
  for (const auto& [component, view] : views_) {
    if (view.widget != focused) continue;
    // The model may refuse the control; then its active control and the Enter button stay as they
    // were.
    if (view.control != form_.ActiveControl() && form_.SetActiveControl(view.control))
      SyncEnterButton();
    return;
  }
}

void FormWindow::SyncEnterButton() {
  const BitBtn* enter = form_.EnterButton();
  for (const auto& [component, view] : views_)
    if (component->Kind() == ControlKind::kBitBtn)
      static_cast<ButtonWidget*>(view.widget)->SetDefault(view.control == enter);
}

void FormWindow::PressKey(int key) {
  // FLTK's focus is committed to the model first, so the Enter button pressed is the one that
  // follows the focused control.
  TakeFocusFromWidgets();
  Form* form = &form_;
  if (key == FL_Escape)
    backend_.UserInput(form_, UserAction::Escape(), [form] { form->PressEscape(); });
  else
    backend_.UserInput(form_, UserAction::Enter(), [form] { form->PressEnter(); });
}

int FormWindow::handle(int event) {
  // Tab and Shift-Tab go round the form's tab order (FLTK's own would go by
  // the order of the widgets).
  if (event == FL_KEYBOARD && Fl::event_key() == FL_Tab &&
      !(Fl::event_state() & (FL_CTRL | FL_ALT | FL_META))) {
    // The model first learns where FLTK's focus is, so SelectNext starts from the widget the user
    // sees focused.
    TakeFocusFromWidgets();
    form_.SelectNext(!(Fl::event_state() & FL_SHIFT));
    ApplyFocus();
    return 1;
  }
  // FLTK sends FL_SHORTCUT for keys the focused widget did not take, so Enter and Escape reach the
  // form only after the widgets decline them.
  if (event == FL_SHORTCUT) {
    int key = Fl::event_key();
    if (key == FL_Enter || key == FL_KP_Enter) {
      PressKey(FL_Enter);
      return 1;
    }
    if (key == FL_Escape) {
      PressKey(FL_Escape);
      return 1;
    }
  }
  // Every other event goes through FLTK's own handling first; the focus is synced afterwards.
  const int used = Fl_Double_Window::handle(event);
  if (event == FL_PUSH || event == FL_KEYBOARD) {
    // A click or FLTK's arrow keys moved the focus: the user did.
    TakeFocusFromWidgets();
  } else if (event == FL_FOCUS) {
    // The window was activated and FLTK gave the focus to its first widget:
    // the model says where it goes.
    ApplyFocus();
  }
  return used;
}

}  // namespace tarvo::toolkit::desktop
