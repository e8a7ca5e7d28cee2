#include "workflow/RunTarvo.h"

#include <exception>
#include <optional>
#include <string>

#include "toolkit/Application.h"
#include "toolkit/CaughtError.h"
#include "workflow/Parser.h"
#include "workflow/TTarvoMain.h"

namespace tarvo {

ExitStatus RunTarvo(toolkit::Backend& frontEnd, CommandLineUpdate* commandLine) {
  toolkit::Application app(frontEnd);
  app.SetEndHold(&Parser::FirmwareBeingWritten);
  // The window outlives the loop: the application destroys its forms last.
  TTarvoMain* window = nullptr;
  std::optional<std::string> error;  // for the exception display
  try {
    app.Initialize();
    window = app.CreateForm<TTarvoMain>(commandLine);
    app.Run();
    app.WaitForWorkers();
    return window->RunStatus();
  } catch (const toolkit::FatalUiError&) {
    // The front-end has reported why it cannot go on.
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    toolkit::LogCaughtError("the program", "the program ends");
    error = "";
  }
  // A worker may still be writing firmware: it ends before anything is shown
  // or torn down.
  try {
    app.WaitForWorkers();
  } catch (const toolkit::FatalUiError&) {
  }
  if (error) app.ShowException(*error);
  // The front-end could not show the outcome (nobody to answer the failure
  // dialog): the outcome stands all the same.
  if (window != nullptr && window->RunStatus() != ExitStatus::kOk) return window->RunStatus();
  return ExitStatus::kInternalError;
}

}  // namespace tarvo
