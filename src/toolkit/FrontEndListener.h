// What a front-end tells about the user's side of a run as it happens, to
// whoever keeps the transcript or plays the user in a person's place
// (RecordingBackend). A front-end draws and takes input; it reports here and
// leaves the recording and the playing to the listener.
#pragma once

#include "toolkit/UserActor.h"

namespace tarvo::toolkit {

class Form;

class FrontEndListener {
 public:
  virtual ~FrontEndListener() = default;
  // A modal part (a message dialog, the plain box or a modal form) is on the
  // screen now and waits for its answer. Someone playing the user may answer
  // it here, through Backend::TakeInput, before the front-end waits for a
  // person.
  virtual void DialogShown() {}
  // The user acted on a form (a click, a chosen line, Enter, Escape, the
  // close box); reported just before the action is carried out on the model.
  virtual void UserActed(Form& form, const UserAction& action) {
    (void)form;
    (void)action;
  }
  // A request to end the program (signal) was held because firmware is being
  // written (held), or is carried out now (!held).
  virtual void EndRequested(int signal, bool held) {
    (void)signal;
    (void)held;
  }
};

}  // namespace tarvo::toolkit
