#include "workflow/RunTarvo.h"

#include <exception>
#include <optional>
#include <string>

#include "platform/ui/Application.h"
#include "workflow/TTarvoMain.h"

namespace tarvo {

ExitStatus RunTarvo(platform::ui::Backend& frontEnd) {
  platform::ui::Application app(frontEnd);
  // The window outlives the loop: the application destroys its forms last.
  TTarvoMain* window = nullptr;
  std::optional<std::string> error;  // for the exception display
  try {
    app.Initialize();
    window = app.CreateForm<TTarvoMain>();
    app.Run();
    app.WaitForWorkers();
    return window->RunStatus();
  } catch (const platform::ui::FatalUiError&) {
    // The front-end has reported why it cannot go on.
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "";
  }
  // A worker may still be writing firmware: it ends before anything is shown
  // or torn down.
  try {
    app.WaitForWorkers();
  } catch (const platform::ui::FatalUiError&) {
  }
  if (error) app.ShowException(*error);
  return ExitStatus::kInternalError;
}

}  // namespace tarvo
