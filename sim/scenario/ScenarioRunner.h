// A whole run of the utility as a user would see it, without a screen: the
// program's own package block, the main window on the headless front-end, a
// scripted user, simulated drives (or the machine's own) and a restart that
// is only recorded. The front-end runs inside a RecordingBackend, which
// records it and lets the scripted user play. Everything observable goes to
// the trace sink in order:
// the commands the drives receive, what the windows show, the dialogs with
// their answers, the hold on sleep and shutdown (recorded, never reaching the
// machine), the restart requests, the end of the program, and last an "end"
// event with each drive's revision.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "DriveConfig.h"
#include "ScenarioScript.h"
#include "platform/DeviceIo.h"
#include "toolkit/Backend.h"
#include "toolkit/UserActor.h"

namespace tarvo::sim {

// A front-end other than the headless one: desktop windows driven by the
// script, or a person at the screen (tarvo-sim run --frontend, --interactive).
struct ScenarioFrontEnd {
  std::unique_ptr<toolkit::Backend> backend;
  // Who plays the user: the scripted user the front-end was made for,
  // another actor (one that follows it, say), or none for a person.
  toolkit::UserActor* player = nullptr;
};

struct ScenarioSettings {
  // The simulated machine; none: the machine's own drives (real time, and
  // opening them needs root).
  std::optional<BusConfig> drives;
  ScenarioScript script;
  // Virtual time makes a run cost no real time and its transcript the same on
  // every run; real drives always run in real time.
  bool virtualTime = true;
  // Optional: a backend placed between the program and the simulated
  // machine, to bring in faults the drives file cannot describe.
  std::function<std::unique_ptr<platform::DeviceBackend>(platform::DeviceBackend& machine)>
      interpose;
  // Optional: the front-end to run with instead of the headless one, made for
  // the scripted user, and who plays the user on it.
  std::function<ScenarioFrontEnd(toolkit::UserActor& user)> frontEnd;
};

struct ScenarioOutcome {
  // Empty when the run went as the script said; otherwise why it did not (an
  // unexpected dialog, an action the window could not take, an error).
  std::string failure;
  int restartRequests = 0;
  // How the program's run ended (ExitStatus): what `tarvo` would exit with;
  // 70 when it ended on an error of its own (an exception, or the front-end
  // could not go on), after any firmware write had ended.
  int exitStatus = 0;
  bool Ok() const { return failure.empty(); }
};

// The trace sink must be set by the caller; the run leaves it as it was.
ScenarioOutcome RunScenario(ScenarioSettings settings);

}  // namespace tarvo::sim
