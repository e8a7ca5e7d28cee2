// Input in a person's place (Backend::TakeInput) carried out on the model of
// a form, for front-ends that have no widgets of their own to give it
// through (the headless one; the terminal's, whose keys move a focus). On
// the main window the action is reported to the listener first; a modal form
// takes Click, Enter, Escape and CloseWindow. Returns whether it was taken.
#pragma once

#include "toolkit/FrontEndListener.h"
#include "toolkit/UserActor.h"

namespace tarvo::toolkit {

class Application;
class Form;

bool TakeMainWindowInput(Application& app, Form& form, const UserAction& input,
                         FrontEndListener& listener);
bool TakeModalFormInput(Application& app, Form& form, const UserAction& input);

}  // namespace tarvo::toolkit
