#include "workflow/RunTarvo.h"

#include <exception>
#include <optional>
#include <string>

#include "platform/OutcomeNotice.h"
#include "toolkit/Application.h"
#include "toolkit/Backend.h"
#include "toolkit/CaughtError.h"
#include "workflow/TTarvoMain.h"
#include "workflow/WriteOutcomeHold.h"

namespace tarvo {

namespace {

// Once nothing is written any more: a request to end kept through a write
// ends the run with what the drives confirmed, said where the user sees it.
// `extra` is said after it. True when the run ended so.
bool ReportOutcomeOnEndRequest(toolkit::Application& app, toolkit::Backend& frontEnd,
                               const std::string& extra = {}) {
  WriteOutcomeHold::End();
  if (app.EndRequestTaken() == 0 && app.TakeEndRequest() == 0) return false;
  frontEnd.ShowOutcome(platform::OutcomeNotices() + extra);
  return true;
}

}  // namespace

ExitStatus RunTarvo(toolkit::Backend& frontEnd, CommandLineUpdate* commandLine) {
  platform::ClearOutcomeNotices();
  toolkit::Application app(frontEnd);
  app.SetEndHold(&WriteOutcomeHold::EndMustWait);
  // The window outlives the loop: the application destroys its forms last.
  TTarvoMain* window = nullptr;
  std::optional<std::string> error;  // for the exception display
  try {
    app.Initialize();
    window = app.CreateForm<TTarvoMain>(commandLine);
    app.Run();
    app.WaitForWorkers();
    ReportOutcomeOnEndRequest(app, frontEnd);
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
  // Asked to end meanwhile: no box that waits for an answer.
  if (ReportOutcomeOnEndRequest(app, frontEnd, error && !error->empty() ? *error + '\n' : ""))
    return ExitStatus::kInternalError;
  if (error) app.ShowException(*error);
  // The front-end could not show the outcome (nobody to answer the failure
  // dialog): the outcome stands all the same.
  if (window != nullptr && window->RunStatus() != ExitStatus::kOk) return window->RunStatus();
  return ExitStatus::kInternalError;
}

}  // namespace tarvo
