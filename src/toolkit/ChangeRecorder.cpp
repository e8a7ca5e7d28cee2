/*
 * Records, on each paint, the shown state of windows and controls belonging to forms the
 * application owns. Invalidations collect objects once each, and Record emits a trace line for
 * each object only when its state text differs from the last one recorded. Stored states are keyed
 * by object and aspect: 0 for a window or control, and 1 for a combo box's list.
 */
#include "toolkit/ChangeRecorder.h"

#include <algorithm>

#include "platform/Trace.h"
#include "toolkit/ComboBox.h"
#include "toolkit/ControlTrace.h"
#include "toolkit/Form.h"

namespace tarvo::toolkit {

namespace {

// Only the windows that stay on screen are recorded change by change.
bool Recorded(const Form& form) {
  return form.OwnedByApplication();
}

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void Remove(std::vector<T*>& list, const T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

void ChangeRecorder::FormCreated(Form& form) {
  if (!Recorded(form)) return;
  // A new form queues itself and every component, so the next Record writes their full state.
  Invalidate(form);
  for (Component* c : form.Components()) Invalidate(*c);
}

void ChangeRecorder::FormDestroyed(Form& form) {
  Remove(forms_, &form);
  // Stored states are dropped so that a later object at the same address is not compared with
  // them.
  recorded_.erase({&form, 0});
  for (Component* c : form.Components()) {
    Remove(components_, c);
    recorded_.erase({c, 0});
    recorded_.erase({c, 1});
  }
}

void ChangeRecorder::Invalidate(Form& form) {
  if (Recorded(form)) AddOnce(forms_, &form);
}

void ChangeRecorder::Invalidate(Component& component) {
  if (Recorded(component.OwnerForm())) AddOnce(components_, &component);
}

void ChangeRecorder::EmitIfChanged(const void* object, int aspect, const std::string& line) {
  // The clock reading comes first; the rest says what is shown.
  std::string state = line.substr(line.find(",\"ev\""));
  std::string& last = recorded_[{object, aspect}];
  if (last == state) return;
  last = state;
  platform::Trace(line);
}

void ChangeRecorder::Record() {
  std::vector<Form*> forms;
  // Swapping empties the pending lists first, so invalidations made while emitting wait for the
  // next Record.
  forms.swap(forms_);
  std::vector<Component*> components;
  components.swap(components_);
  for (Form* f : forms) EmitIfChanged(f, 0, WindowEvent(*f).Text());
  for (Component* c : components) {
    // A control without an event line is skipped for aspect 0.
    if (auto line = ControlEvent(*c)) EmitIfChanged(c, 0, line->Text());
    if (auto* list = dynamic_cast<ComboBox*>(c)) EmitIfChanged(c, 1, ListEvent(*list).Text());
  }
}

}  // namespace tarvo::toolkit
