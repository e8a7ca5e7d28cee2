// Transcript events of what the application's windows show: when the
// front-end paints, one event per window, control or list whose shown state
// changed since it was last recorded (ControlTrace.h), the same whichever
// front-end draws them. Dialogs are recorded as a whole when they are
// answered (RecordingBackend).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tarvo::toolkit {

class Component;
class Form;

class ChangeRecorder {
 public:
  void FormCreated(Form& form);
  void FormDestroyed(Form& form);
  void Invalidate(Form& form);
  void Invalidate(Component& component);
  // Emits the events of everything invalidated since the last call.
  void Record();

 private:
  void EmitIfChanged(const void* object, int aspect, const std::string& line);

  std::vector<Form*> forms_;
  std::vector<Component*> components_;
  std::map<std::pair<const void*, int>, std::string> recorded_;
};

}  // namespace tarvo::toolkit
