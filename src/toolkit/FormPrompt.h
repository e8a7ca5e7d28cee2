// A dialog as the user sees it, for the user actor and the transcript: a
// modal form's caption and the texts of its showing labels and buttons; a
// message dialog's kind, caption, text and button names.
#pragma once

#include "toolkit/UserActor.h"

namespace tarvo::toolkit {

class Form;
struct MessageDialogRequest;

Prompt FormPrompt(const Form& form);
Prompt DialogPrompt(const MessageDialogRequest& request);

}  // namespace tarvo::toolkit
