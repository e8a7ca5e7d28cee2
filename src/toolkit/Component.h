// A named part of a form: every control, and the timer, which is not drawn.
#pragma once

#include <map>
#include <string>

#include "toolkit/FormResource.h"
#include "toolkit/Object.h"

namespace tarvo::toolkit {

class Form;

class Component : public Object {
 public:
  Component(Form& form, ControlKind kind, std::string name);
  ~Component() override;

  const std::string& Name() const { return name_; }
  ControlKind Kind() const { return kind_; }
  Form& OwnerForm() const { return form_; }

  void SetHandler(EventKind event, Handler handler);
  bool HasHandler(EventKind event) const;

 protected:
  // Runs the handler of the event, if any, with this component as sender.
  void Fire(EventKind event);
  // Tells the front-end that something it draws has changed.
  void Changed();

 private:
  Form& form_;
  ControlKind kind_;
  std::string name_;
  std::map<EventKind, Handler> handlers_;
};

std::string_view ControlKindName(ControlKind kind);  // "label", "combobox", ...

}  // namespace tarvo::toolkit
