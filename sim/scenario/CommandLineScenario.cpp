/*
 * Runs the program's command line once against a simulated bus and returns its exit status and
 * restart count. The RunServices object keeps the recorded restart and sleep hold in force for the
 * whole call. The bus is installed before the program runs. After the program returns, the bus is
 * drained, reported in the end event and uninstalled.
 */
#include "CommandLineScenario.h"

#include <sstream>

#include "RunServices.h"
#include "ScenarioEnd.h"
#include "VirtualBus.h"
#include "package/EmbeddedPackageBlock.h"
#include "platform/Context.h"
#include "platform/simulated/VirtualScheduler.h"
#include "toolkit/RecordingBackend.h"
#include "workflow/RunTarvo.h"

namespace tarvo::sim {

namespace {
constexpr const char* kSimulatedAccessHint =
    "a simulated drive refuses to be opened (its open_error)";
}  // namespace

CommandLineScenarioOutcome RunCommandLineScenario(CommandLineScenarioSettings s) {
  CommandLineScenarioOutcome outcome;
  RunServices run;
  std::unique_ptr<platform::VirtualScheduler> clock;
  if (s.virtualTime) clock = std::make_unique<platform::VirtualScheduler>();
  VirtualBus bus(std::move(s.drives));
  bus.Install();
  std::unique_ptr<platform::DeviceBackend> between;
  if (s.interpose) {
    // The context holds only a pointer to `between`, so it is cleared from the context at the end
    // while `between` still lives.
    between = s.interpose(bus);
    run.InForce().SetDeviceBackend(between.get());
  }

  std::ostringstream discarded;
  // Any stream left null writes into one local buffer that is discarded.
  std::ostream& out = s.out ? *s.out : discarded;
  std::ostream& err = s.err ? *s.err : discarded;
  CommandLineServices services{
      out, err, s.runInteractive ? s.runInteractive : [] { return std::optional<int>(); },
      kSimulatedAccessHint};
  services.terminal = s.terminal;
  // What the program's front-end shows goes into the transcript as well.
  services.runUpdate = [](toolkit::Backend& frontEnd, CommandLineUpdate& update) {
    toolkit::RecordingBackend recorded(frontEnd);
    return RunTarvo(recorded, &update);
  };
  // For args {"--list"} this gives argc 2 and argv {"tarvo", "--list", nullptr}; the pointers
  // refer into `words`.
  std::vector<std::string> words = {"tarvo"};
  words.insert(words.end(), s.args.begin(), s.args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  outcome.exitStatus = RunTarvoCommandLine(static_cast<int>(words.size()), argv.data(),
                                           EmbeddedPackageBlock(), services);

  bus.WaitIdle();
  EmitEnd(SimulatedEnd(bus));
  bus.Uninstall();
  run.InForce().SetDeviceBackend(nullptr);
  outcome.restartRequests = run.Power().Requests();
  return outcome;
}

}  // namespace tarvo::sim
