/*
 * Holds a component's name, kind and per-event handlers. Fire runs a handler, and Changed passes
 * redraw requests to the owning form.
 */
#include "toolkit/Component.h"

#include "toolkit/Form.h"

namespace tarvo::toolkit {

Component::Component(Form& form, ControlKind kind, std::string name)
    : form_(form), kind_(kind), name_(std::move(name)) {}

Component::~Component() = default;

void Component::SetHandler(EventKind event, Handler handler) {
  handlers_[event] = std::move(handler);
}

bool Component::HasHandler(EventKind event) const {
  auto it = handlers_.find(event);
  // An entry holding an empty handler counts as no handler.
  return it != handlers_.end() && it->second;
}

void Component::Fire(EventKind event) {
  auto it = handlers_.find(event);
  if (it == handlers_.end() || !it->second) return;
  // Calling a copy keeps the running function alive even if the handler calls SetHandler for its
  // own event, which would destroy the stored one mid-call.
  Handler h = it->second;  // the handler may replace itself
  h(this);
}

void Component::Changed() {
  form_.ComponentChanged(*this);
}

std::string_view ControlKindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::kLabel:
      return "label";
    case ControlKind::kComboBox:
      return "combobox";
    case ControlKind::kProgressBar:
      return "progressbar";
    case ControlKind::kBevel:
      return "bevel";
    case ControlKind::kGroupBox:
      return "groupbox";
    case ControlKind::kImage:
      return "image";
    case ControlKind::kBitBtn:
      return "bitbtn";
    case ControlKind::kTimer:
      return "timer";
  }
  // Reached only for a kind value outside the enumerators.
  return "?";
}

}  // namespace tarvo::toolkit
