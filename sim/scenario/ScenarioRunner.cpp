/*
 * Runs one scripted scenario on a simulated bus or on the machine's drives, and reports its
 * failure, exit status and restart requests. The script's drive changes are checked first, and the
 * program runs only if they pass. Each branch puts a device backend into the run's context, runs
 * the program and then clears the backend again.
 */
#include "ScenarioRunner.h"

#include <exception>
#include <memory>
#include <vector>

#include "RunServices.h"
#include "ScenarioEnd.h"
#include "ScenarioUser.h"
#include "TracingBackend.h"
#include "VirtualBus.h"
#include "platform/Context.h"
#include "platform/SystemDrives.h"
#include "platform/simulated/VirtualScheduler.h"
#include "toolkit/RecordingBackend.h"
#include "toolkit/headless/HeadlessBackend.h"
#include "workflow/RunTarvo.h"

namespace tarvo::sim {

namespace {

// The program's own run on the front-end, recorded, with the player playing
// the user: the application with the main window and its loop, and the entry
// point's exception display.
void RunProgram(toolkit::Backend& frontEnd, toolkit::UserActor* player, ScenarioOutcome& outcome) {
  toolkit::RecordingBackend recorded(frontEnd, player);
  outcome.exitStatus = ToInt(RunTarvo(recorded));
  outcome.failure = recorded.Failure();
}

void RunFor(const ScenarioSettings& settings, ScenarioUser& user, ScenarioOutcome& outcome) {
  // Without a frontEnd factory the headless backend runs, with the scenario user as player.
  if (!settings.frontEnd) {
    toolkit::HeadlessBackend headless;
    RunProgram(headless, &user, outcome);
    return;
  }
  // `chosen` owns its backend until the program has run; a null player leaves the prompts to a
  // person.
  ScenarioFrontEnd chosen = settings.frontEnd(user);
  RunProgram(*chosen.backend, chosen.player, outcome);
}

}  // namespace

ScenarioOutcome RunScenario(ScenarioSettings settings) {
  ScenarioOutcome outcome;
  RunServices run;

  if (settings.drives) {
    std::unique_ptr<platform::VirtualScheduler> clock;
    if (settings.virtualTime) clock = std::make_unique<platform::VirtualScheduler>();
    VirtualBus bus(std::move(*settings.drives));
    bus.Install();
    std::unique_ptr<platform::DeviceBackend> between;
    if (settings.interpose) {
      between = settings.interpose(bus);
      run.InForce().SetDeviceBackend(between.get());
    }
    // A failed check skips only the program, so the bus still drains and the end event is still
    // emitted.
    outcome.failure = ScenarioUser::CheckDrives(settings.script, &bus);
    if (outcome.failure.empty()) {
      ScenarioUser user(std::move(settings.script), &bus);
      RunFor(settings, user, outcome);
    }
    bus.WaitIdle();
    EmitEnd(SimulatedEnd(bus));
    bus.Uninstall();
    run.InForce().SetDeviceBackend(nullptr);
  } else {
    // On real drives the end event is emitted only when the program ran.
    outcome.failure = ScenarioUser::CheckDrives(settings.script, nullptr);
    if (outcome.failure.empty()) {
      platform::SystemDeviceBackend machine;
      TracingBackend tracing(machine);
      run.InForce().SetDeviceBackend(&tracing);
      ScenarioUser user(std::move(settings.script), nullptr);
      RunFor(settings, user, outcome);
      EmitEnd(MachineEnd());
      run.InForce().SetDeviceBackend(nullptr);
    }
  }
  outcome.restartRequests = run.Power().Requests();
  return outcome;
}

}  // namespace tarvo::sim
