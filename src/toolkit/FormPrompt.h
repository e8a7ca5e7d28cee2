// A modal form as the user sees it: its caption and the texts of its showing
// labels and buttons, for the user actor and the transcript.
#pragma once

#include "toolkit/UserActor.h"

namespace tarvo::toolkit {

class Form;

Prompt FormPrompt(const Form& form);

}  // namespace tarvo::toolkit
