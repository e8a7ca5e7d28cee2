/*
 * Carries out a UserAction on a form's model. The control is found by name, and the work is run
 * through Application::Dispatch. On the main window the listener hears of the action before it
 * runs; on a modal form nothing is reported. Each function returns whether the form took the
 * input.
 */
#include "toolkit/ModelInput.h"

#include "toolkit/Application.h"
#include "toolkit/BitBtn.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Form.h"

namespace tarvo::toolkit {

bool TakeMainWindowInput(Application& app, Form& form, const UserAction& input,
                         FrontEndListener& listener) {
  switch (input.kind) {
    case UserAction::Kind::kSelect: {
      auto* list = dynamic_cast<ComboBox*>(form.FindComponent(input.control));
      // A name that is missing or not a ComboBox is refused before the listener hears anything.
      if (!list) return false;
      listener.UserActed(form, input);
      // The lambda captures by reference, including the input and the found list.
      app.Dispatch([&] { list->SelectByUser(input.index); });
      return true;
    }
    case UserAction::Kind::kClick: {
      auto* button = dynamic_cast<BitBtn*>(form.FindComponent(input.control));
      if (!button) return false;
      listener.UserActed(form, input);
      app.Dispatch([&] { button->ClickByUser(); });
      return true;
    }
    case UserAction::Kind::kCloseWindow:
      listener.UserActed(form, input);
      app.Dispatch([&] { form.RequestClose(); });
      return true;
    case UserAction::Kind::kEnter:
    case UserAction::Kind::kEscape: {
      listener.UserActed(form, input);
      bool taken = false;
      app.Dispatch([&] {
        // taken is read right after Dispatch, so Enter and Escape report what PressEnter or
        // PressEscape returned.
        taken = input.kind == UserAction::Kind::kEnter ? form.PressEnter() : form.PressEscape();
      });
      return taken;
    }
  }
  return false;
}

bool TakeModalFormInput(Application& app, Form& form, const UserAction& input) {
  // Starts true, so CloseWindow counts as taken whatever Close does.
  bool taken = true;
  app.Dispatch([&] {
    switch (input.kind) {
      case UserAction::Kind::kEnter:
        taken = form.PressEnter();
        break;
      case UserAction::Kind::kEscape:
        taken = form.PressEscape();
        break;
      case UserAction::Kind::kCloseWindow:
        form.Close();
        break;
      case UserAction::Kind::kClick: {
        auto* button = dynamic_cast<BitBtn*>(form.FindComponent(input.control));
        // A missing or non-BitBtn control gives false without calling ClickByUser.
        taken = button && button->ClickByUser();
        break;
      }
      case UserAction::Kind::kSelect:
        // A modal form refuses Select.
        taken = false;
        break;
    }
  });
  return taken;
}

}  // namespace tarvo::toolkit
