/*
 * Builds the user's side of the transcript as platform::TraceLine events. Answered message dialogs
 * become "dialog" lines and answered forms "form" lines, and both are emitted here. UserEvent
 * builds a "user" line and returns it without emitting, so the caller decides whether it is
 * written.
 */
#include "toolkit/PromptTrace.h"

#include "platform/Trace.h"
#include "toolkit/ControlTrace.h"
#include "toolkit/Form.h"
#include "toolkit/WindowMenu.h"

namespace tarvo::toolkit {

namespace {
// Turns the prompt's text pairs into a JSON object in their order. For example {"a","b"},{"c","d"}
// gives {"a":"b","c":"d"}. Empty texts give "{}", and duplicate keys are written as they come.
std::string TextsJson(const Prompt& p) {
  std::string out = "{";
  for (std::size_t i = 0; i < p.texts.size(); ++i) {
    if (i) out += ',';
    out += platform::TraceLine::Quote(p.texts[i].first) + ":" +
           platform::TraceLine::Quote(p.texts[i].second);
  }
  return out + "}";
}
}  // namespace

void TraceDialogAnswer(std::string_view kind, std::string_view caption, std::string_view text,
                       const std::vector<std::string>& buttons, std::string_view answer) {
  // The buttons are written raw as a JSON array built by JsonStrings, and the other fields are
  // quoted strings.
  platform::TraceLine("dialog")
      .Str("kind", kind)
      .Str("caption", caption)
      .Str("text", text)
      .Raw("buttons", JsonStrings(buttons))
      .Str("answer", answer)
      .Emit();
}

void TraceFormAnswer(const Prompt& form, std::string_view answer) {
  platform::TraceLine("form")
      .Str("form", form.form)
      .Str("caption", form.caption)
      .Raw("texts", TextsJson(form))
      .Str("focus", form.focus)
      .Str("answer", answer)
      .Emit();
}

platform::TraceLine UserEvent(Form& form, const UserAction& a) {
  platform::TraceLine line("user");
  // Every user line carries the action name and the form's class. The switch below adds the fields
  // particular to each kind.
  line.Str("action", ActionName(a.kind)).Str("form", form.ClassName());
  switch (a.kind) {
    case UserAction::Kind::kSelect:
      line.Str("name", a.control).Int("index", a.index);
      break;
    case UserAction::Kind::kClick:
      line.Str("name", a.control);
      break;
    case UserAction::Kind::kCloseWindow: {
      WindowMenu* menu = form.GetSystemMenu(false);
      // accepted is false both when there is no system menu and when the menu lacks Close.
      line.Bool("accepted", menu && menu->Has(MenuCommand::kClose));
      break;
    }
    case UserAction::Kind::kEnter:
    case UserAction::Kind::kEscape:
      break;
  }
  return line;
}

}  // namespace tarvo::toolkit
