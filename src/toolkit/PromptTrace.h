// The transcript lines of answered dialogs, the same from every front-end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/UserActor.h"

namespace tarvo::toolkit {

// {"ev":"dialog","kind":...,"caption":...,"text":...,"buttons":[...],"answer":...}
void TraceDialogAnswer(std::string_view kind, std::string_view caption, std::string_view text,
                       const std::vector<std::string>& buttons, std::string_view answer);
// {"ev":"form","form":...,"caption":...,"texts":{...},"answer":...}
void TraceFormAnswer(const Prompt& form, std::string_view answer);

}  // namespace tarvo::toolkit
