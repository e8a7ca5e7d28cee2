// The program's own command line (`tarvo ARGS`: --list, --update and every
// option) run against simulated drives, as tarvo-sim cli runs it: the
// program's package block, what powers the simulated machine (its drives
// file says), a recorded restart and hold on sleep and shutdown, virtual time
// unless asked otherwise, and the transcript of the run in the trace sink
// (the commands the drives receive, what the program's front-end shows, the
// hold, the restart request, and last the "end" event with each drive's
// revision).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "DriveConfig.h"
#include "platform/DeviceIo.h"
#include "workflow/TarvoCommandLine.h"

namespace tarvo::sim {

struct CommandLineScenarioSettings {
  BusConfig drives;
  // The words after the program's name.
  std::vector<std::string> args;
  // The program's standard output and error.
  std::ostream* out = nullptr;
  std::ostream* err = nullptr;
  // The terminal the program finds; by default none (a script, cron).
  CommandLineTerminal terminal;
  // The interactive program (no arguments); none: neither a display nor a
  // terminal is there.
  std::function<std::optional<int>()> runInteractive;
  bool virtualTime = true;
  // Optional: a backend placed between the program and the simulated
  // machine, to bring in faults the drives file cannot describe.
  std::function<std::unique_ptr<platform::DeviceBackend>(platform::DeviceBackend& machine)>
      interpose;
};

struct CommandLineScenarioOutcome {
  int exitStatus = 0;  // the program's
  int restartRequests = 0;
};

// The trace sink must be set by the caller; the run leaves it as it was.
CommandLineScenarioOutcome RunCommandLineScenario(CommandLineScenarioSettings settings);

}  // namespace tarvo::sim
