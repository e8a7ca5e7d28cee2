#include "workflow/RunTarvo.h"

#include <exception>

#include "platform/ui/Application.h"
#include "workflow/TTarvoMain.h"

namespace tarvo {

ExitStatus RunTarvo(platform::ui::Backend& frontEnd) {
  platform::ui::Application app(frontEnd);
  // The window outlives the loop: the application destroys its forms last.
  TTarvoMain* window = nullptr;
  try {
    app.Initialize();
    window = app.CreateForm<TTarvoMain>();
    app.Run();
  } catch (const platform::ui::FatalUiError&) {
    // The front-end has reported why it cannot go on.
  } catch (const std::exception& e) {
    app.ShowException(e.what());
  } catch (...) {
    app.ShowException("");
  }
  return window != nullptr ? window->RunStatus() : ExitStatus::kOk;
}

}  // namespace tarvo
