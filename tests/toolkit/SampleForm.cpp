/*
 * Builds a test form's resource, a form that records which named handler each event reaches, and a
 * capture of trace lines. SampleLayout describes the controls and binds each event, by control
 * name, to a handler name. The SampleForm constructor hands that resource to Form and then ties
 * each handler name to a member function, and every handler passes its name and sender to Log.
 * TraceCapture installs a sink on the current platform context for as long as it exists. Its
 * Events method filters the collected lines by event kind and cuts off everything before the event
 * key.
 */
#include "tests/toolkit/SampleForm.h"

#include "platform/Context.h"

namespace tarvo::toolkit::testing {

// One font is shared by the whole form: an 11-pixel face in black.
FormResource SampleLayout() {
  Font plain;
  plain.name = "Tahoma";
  plain.height = 11;
  plain.color = kBlack;
  FormResource f{
      .className = "TSample",
      .name = "Sample",
      .caption = "Sample",
      .size = {300, 200},
      .position = FormPosition::kScreenCenter,
      .borderStyle = BorderStyle::kSizeable,
      .borderIcons = {.systemMenu = true, .minimize = false, .maximize = false},
      .font = plain,
  };
  // Only "inner" names a parent, the group box "group"; every other control is placed with no
  // parent.
  f.controls = {
      {.kind = ControlKind::kLabel, .name = "label", .bounds = {10, 10, 40, 13}, .caption = "Text"},
      {.kind = ControlKind::kComboBox,
       .name = "list",
       .bounds = {10, 30, 200, 24},
       .comboStyle = ComboStyle::kDropDownList},
      {.kind = ControlKind::kProgressBar, .name = "bar", .bounds = {10, 60, 200, 13}},
      {.kind = ControlKind::kGroupBox, .name = "group", .bounds = {10, 80, 280, 60}},
      {.kind = ControlKind::kLabel,
       .name = "inner",
       .parent = "group",
       .bounds = {5, 15, 30, 13},
       .caption = "In"},
      {.kind = ControlKind::kBitBtn,
       .name = "ok",
       .bounds = {10, 150, 60, 25},
       .buttonKind = ButtonKind::kOk},
      {.kind = ControlKind::kBitBtn,
       .name = "cancel",
       .bounds = {80, 150, 60, 25},
       .buttonKind = ButtonKind::kCancel},
      {.kind = ControlKind::kBitBtn,
       .name = "yes",
       .bounds = {150, 150, 60, 25},
       .buttonKind = ButtonKind::kYes},
      {.kind = ControlKind::kBitBtn,
       .name = "close",
       .bounds = {220, 150, 60, 25},
       .buttonKind = ButtonKind::kClose},
      {.kind = ControlKind::kBitBtn,
       .name = "custom",
       .bounds = {220, 10, 60, 25},
       .caption = "Go"},
      {.kind = ControlKind::kTimer, .name = "timer", .interval = 100, .timerEnabled = false},
  };
  // Each entry is a control name, an event kind and a handler name. An empty control name binds
  // the form's own show and destroy events. Each handler name here also appears in the table
  // passed to Connect below.
  f.events = {
      {"list", EventKind::kChange, "listChange"},   {"ok", EventKind::kClick, "okClick"},
      {"cancel", EventKind::kClick, "cancelClick"}, {"yes", EventKind::kClick, "yesClick"},
      {"close", EventKind::kClick, "closeClick"},   {"custom", EventKind::kClick, "customClick"},
      {"timer", EventKind::kTimer, "tick"},         {"", EventKind::kShow, "shown"},
      {"", EventKind::kDestroy, "destroyed"},
  };
  return f;
}

SampleForm::SampleForm(Object* owner, const FormResource& layout) : Form(owner, layout) {
  // Maps the handler names used by the layout's events to member functions, after the Form base
  // has been built from the layout.
  Connect<SampleForm>({
      {"listChange", &SampleForm::listChange},
      {"okClick", &SampleForm::okClick},
      {"cancelClick", &SampleForm::cancelClick},
      {"yesClick", &SampleForm::yesClick},
      {"closeClick", &SampleForm::closeClick},
      {"customClick", &SampleForm::customClick},
      {"tick", &SampleForm::tick},
      {"shown", &SampleForm::shown},
      {"destroyed", &SampleForm::destroyed},
  });
}

void SampleForm::Log(const char* handler, Object* sender) {
  std::string who = "none";
  // A sender that is neither a Component nor a Form is logged as "none". The Form check runs last,
  // so a Form's Name is what gets recorded.
  if (auto* c = dynamic_cast<Component*>(sender)) who = c->Name();
  if (auto* f = dynamic_cast<Form*>(sender)) who = f->Name();
  calls.push_back(std::string(handler) + "(" + who + ")");
  // The same entry, such as "okClick(ok)", also goes to the outside log when one is set.
  if (alsoLog) alsoLog->push_back(calls.back());
}

TraceCapture::TraceCapture() {
  // The sink appends under the same mutex that Lines takes, so reading while lines arrive is
  // serialised.
  platform::CurrentContext().SetTraceSink([this](const std::string& line) {
    std::lock_guard<std::mutex> lk(m_);
    lines_.push_back(line);
  });
}

TraceCapture::~TraceCapture() {
  // Clears the sink so the context stops calling back into this object once it is gone.
  platform::CurrentContext().SetTraceSink(nullptr);
}

std::vector<std::string> TraceCapture::Lines() const {
  std::lock_guard<std::mutex> lk(m_);
  return lines_;
}

std::vector<std::string> TraceCapture::Events(const std::string& ev) const {
  std::vector<std::string> out;
  // Matches the exact key text, so Events("click") finds "ev":"click" but not "ev":"clicked".
  std::string key = "\"ev\":\"" + ev + "\"";
  for (const std::string& l : Lines())
    if (l.find(key) != std::string::npos) out.push_back(WithoutTime(l));
  return out;
}

std::string WithoutTime(const std::string& line) {
  // For {"t":5,"ev":"show"}, p points at "ev", which gives {"ev":"show"}; a line without the key
  // comes back unchanged.
  std::size_t p = line.find("\"ev\"");
  // '{' + ..., not "{" + ...: GCC 12 at -O3 warns falsely that a string
  // literal + a temporary string copies overlapping memory (-Wrestrict).
  return p == std::string::npos ? line : '{' + line.substr(p);
}

}  // namespace tarvo::toolkit::testing
