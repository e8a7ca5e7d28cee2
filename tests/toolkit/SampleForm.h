// A small form with one control of each kind whose handlers log their calls,
// and a capture of the transcript events.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/Trace.h"
#include "toolkit/BitBtn.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Form.h"
#include "toolkit/Label.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/Timer.h"

namespace tarvo::toolkit::testing {

FormResource SampleLayout();

class SampleForm : public Form {
 public:
  explicit SampleForm(Object* owner, const FormResource& layout = SampleLayout());

  void listChange(Object* sender) { Log("listChange", sender); }
  void okClick(Object* sender) { Log("okClick", sender); }
  void cancelClick(Object* sender) { Log("cancelClick", sender); }
  void yesClick(Object* sender) { Log("yesClick", sender); }
  void closeClick(Object* sender) { Log("closeClick", sender); }
  void customClick(Object* sender) { Log("customClick", sender); }
  void tick(Object* sender) { Log("tick", sender); }
  void shown(Object* sender) { Log("shown", sender); }
  void destroyed(Object* sender) { Log("destroyed", sender); }

  // Handler names in call order, with the sender's name: "okClick(ok)".
  std::vector<std::string> calls;
  // Also written here when set: outlives the form.
  std::vector<std::string>* alsoLog = nullptr;

  Label& label() const { return Get<Label>("label"); }
  ComboBox& list() const { return Get<ComboBox>("list"); }
  ProgressBar& bar() const { return Get<ProgressBar>("bar"); }
  BitBtn& button(const char* name) const { return Get<BitBtn>(name); }
  Timer& timer() const { return Get<Timer>("timer"); }

 private:
  void Log(const char* handler, Object* sender);
};

// Records the transcript while it exists.
class TraceCapture {
 public:
  TraceCapture();
  ~TraceCapture();
  std::vector<std::string> Lines() const;
  // Lines of one event kind, without the clock reading.
  std::vector<std::string> Events(const std::string& ev) const;

 private:
  mutable std::mutex m_;
  std::vector<std::string> lines_;
};

// A line without its clock reading: {"ev":...}
std::string WithoutTime(const std::string& line);

}  // namespace tarvo::toolkit::testing
