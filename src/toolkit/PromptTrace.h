// The transcript lines of the user's side: answered dialogs and the user's
// actions, the same from every front-end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Trace.h"
#include "toolkit/UserActor.h"

namespace tarvo::toolkit {

class Form;

// {"ev":"dialog","kind":...,"caption":...,"text":...,"buttons":[...],"answer":...}
void TraceDialogAnswer(std::string_view kind, std::string_view caption, std::string_view text,
                       const std::vector<std::string>& buttons, std::string_view answer);
// {"ev":"form","form":...,"caption":...,"texts":{...},"focus":...,"answer":...}:
// "focus" is the control that had the focus when the form was shown.
void TraceFormAnswer(const Prompt& form, std::string_view answer);
// {"ev":"user","action":...,"form":...} with "name" and "index" (select),
// "name" (click) or "accepted" (close: whether the window menu has Close).
platform::TraceLine UserEvent(Form& form, const UserAction& action);

}  // namespace tarvo::toolkit
