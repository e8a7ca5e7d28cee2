// A window built from a form resource. A form class derives from Form, takes
// its controls by name (Get) and binds the resource's event table to its own
// member functions (Connect).
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/Component.h"
#include "toolkit/FormResource.h"
#include "toolkit/ModalResult.h"
#include "toolkit/Object.h"
#include "toolkit/WindowMenu.h"

namespace tarvo::toolkit {

class Application;
class Backend;
class BitBtn;
class Control;

template <class F>
struct HandlerEntry {
  std::string_view name;
  void (F::*method)(Object* sender);
};

class Form : public Object {
 public:
  // The owner is the application (for the main window) or another form (for a
  // dialog, which is then centred on it when its position says so). The form
  // takes the application that exists at this moment, if any.
  Form(Object* owner, const FormResource& resource);
  ~Form() override;

  const std::string& ClassName() const { return className_; }
  const std::string& Name() const { return name_; }
  Object* Owner() const { return owner_; }
  Application* App() const { return app_; }
  Backend* GetBackend() const { return backend_; }
  // Forms owned by the application are the windows that stay on screen; their
  // every change is recorded. Dialogs are recorded as a whole when shown.
  bool OwnedByApplication() const;

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);

  // Outer bounds on the screen, and the client area inside the frame.
  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  int Width() const { return bounds_.width; }
  int Height() const { return bounds_.height; }
  int ClientWidth() const;
  int ClientHeight() const;
  void SetPosition(int left, int top);

  FormPosition Position() const { return position_; }
  BorderStyle GetBorderStyle() const { return borderStyle_; }
  const BorderIcons& GetBorderIcons() const { return borderIcons_; }
  Color GetColor() const { return color_; }
  const Font& GetFont() const { return font_; }
  const Picture& Icon() const { return icon_; }
  // The resource's event table.
  const std::vector<EventBinding>& Events() const { return events_; }

  // Every component in declared order.
  const std::vector<Component*>& Components() const { return order_; }
  Component* FindComponent(std::string_view name) const;
  // The component of that name and class; throws std::logic_error otherwise.
  template <class T>
  T& Get(std::string_view name) const {
    T* c = dynamic_cast<T*>(FindComponent(name));
    if (!c) throw std::logic_error(className_ + ": no " + std::string(name) + " of that kind");
    return *c;
  }

  bool Visible() const { return visible_; }
  void Show();
  void Hide();
  // Shows the form until its modal result is set (by a button of an OK,
  // Cancel, Yes or No kind, by SetModalResult or by Close) and returns that
  // result. Needs an application.
  ModalResult ShowModal();
  bool Modal() const { return modal_; }
  ModalResult GetModalResult() const { return modalResult_; }
  void SetModalResult(ModalResult r) { modalResult_ = r; }
  // Closes the form: a modal form ends with Cancel; the main form asks the
  // application to terminate; any other form is hidden.
  void Close();
  // A close request from the window system (the title bar's close box,
  // Alt+F4). Ignored, returning false, when the window menu has no Close entry.
  bool RequestClose();
  // The window menu, or none when the form has none. With revert the menu
  // goes back to its standard entries and none is returned.
  WindowMenu* GetSystemMenu(bool revert);

  // Keyboard focus, kept here so that Enter means the same on every
  // front-end. The lists and buttons that are enabled and showing take it, in
  // tab order (TabRank). Showing the form puts it on the first of them; a
  // focused control that can no longer take it (disabled, hidden) hands it
  // on to the next one in tab order.
  std::vector<Control*> TabStops() const;
  Control* FirstTabStop() const;
  // The focused control; none when no control can take the focus.
  Control* ActiveControl() const;
  // Moves the focus to a tab stop (a front-end: the user clicked it, or moved
  // the focus by the window system's own keys). Returns false, changing
  // nothing, for a control that cannot take the focus.
  bool SetActiveControl(Control* control);
  // Tab and Shift-Tab: the next or previous tab stop, round the end.
  void SelectNext(bool forward);
  // A control's place in tab order: its tab order when the design gives one,
  // else its declared place.
  int TabRank(const Control& control) const;

  // Enter presses the focused button, or, when the focus is on no button, the
  // default button; Escape presses the cancel button. Only enabled, showing
  // buttons are pressed. Return whether a button was pressed.
  bool PressEnter();
  bool PressEscape();
  // The button Enter would press now, or none.
  BitBtn* EnterButton() const;
  BitBtn* DefaultButton() const;
  BitBtn* CancelButton() const;

  // Binds every event of the resource's table to the member function of that
  // name. Throws std::logic_error naming a handler the table needs but the
  // form class does not offer.
  template <class F>
  void Connect(std::initializer_list<HandlerEntry<F>> handlers) {
    std::map<std::string_view, Handler> byName;
    F* self = static_cast<F*>(this);
    for (const HandlerEntry<F>& h : handlers) {
      auto method = h.method;
      byName[h.name] = [self, method](Object* sender) { (self->*method)(sender); };
    }
    BindEvents(byName);
  }

  // Runs the destroy event once. The owner calls it before deleting the form
  // (the application does so for its forms), while the form class still exists.
  void FireDestroy();

  // Text size in a font, as the front-end measures it.
  Size MeasureText(std::string_view text, const Font& font) const;

  // From the components: something visible changed.
  void ComponentChanged(Component& c);

 private:
  void BindEvents(const std::map<std::string_view, Handler>& handlers);
  void Build(const FormResource& resource);
  void Place();
  void FormChanged();
  void Focus(Control* control);

  Object* owner_;
  Application* app_;
  Backend* backend_;
  std::string className_;
  std::string name_;
  std::string caption_;
  Rect bounds_;
  FormPosition position_;
  BorderStyle borderStyle_;
  BorderIcons borderIcons_;
  Color color_;
  Font font_;
  Picture icon_;
  std::unique_ptr<WindowMenu> menu_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<Component*> order_;
  std::vector<EventBinding> events_;
  std::map<EventKind, Handler> formHandlers_;
  Control* focused_ = nullptr;
  int focusRank_ = -1;  // tab rank of the control that had the focus last
  bool visible_ = false;
  bool modal_ = false;
  bool destroyed_ = false;
  ModalResult modalResult_ = ModalResult::kNone;
};

}  // namespace tarvo::toolkit
