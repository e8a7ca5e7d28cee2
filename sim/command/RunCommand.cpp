// tarvo-sim run: the whole utility with this program's package block, a
// scripted user and simulated drives (or the machine's own), printing the
// transcript of the run: one JSON line per event.
#include <cstdio>
#include <memory>
#include <string>

#include "DrivesFile.h"
#include "OneLineText.h"
#include "ReplacingOutput.h"
#include "ScenarioRunner.h"
#include "ScenarioScript.h"
#include "command/Subcommand.h"
#include "platform/Context.h"
#include "platform/Trace.h"
#include "toolkit/frontend/FrontEnd.h"
#include "workflow/ExitStatus.h"

namespace tarvo::sim::cli {

namespace {

constexpr const char* kUsage =
    "tarvo-sim run --drives DRIVES.json --script SCRIPT.json [--transcript FILE] [--realtime]\n"
    "tarvo-sim run --system-drives --script SCRIPT.json [--transcript FILE]\n"
    "tarvo-sim run --drives DRIVES.json --interactive [--frontend auto|desktop|terminal]"
    " [--transcript FILE]";

struct Options {
  std::string drivesFile;
  std::string scriptFile;
  std::string transcript;
  bool systemDrives = false;
  bool realtime = false;
  // A person plays the user on the front-end the platform chooses (or the
  // one named), in real time.
  bool interactive = false;
  toolkit::FrontEndKind frontEnd = toolkit::FrontEndKind::kAuto;
};

int UsageError(const std::string& what) {
  std::fprintf(stderr, "tarvo-sim run: %s\nusage:\n%s\n", what.c_str(), kUsage);
  return 2;
}

int RunRun(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--drives" && i + 1 < argc) {
      o.drivesFile = argv[++i];
    } else if (a == "--script" && i + 1 < argc) {
      o.scriptFile = argv[++i];
    } else if (a == "--transcript" && i + 1 < argc) {
      o.transcript = argv[++i];
    } else if (a == "--system-drives") {
      o.systemDrives = true;
    } else if (a == "--realtime") {
      o.realtime = true;
    } else if (a == "--interactive") {
      o.interactive = true;
    } else if (a == "--frontend" && i + 1 < argc) {
      std::optional<toolkit::FrontEndKind> kind = toolkit::ParseFrontEndKind(argv[++i]);
      if (!kind) return UsageError("unknown front-end \"" + std::string(argv[i]) + "\"");
      o.frontEnd = *kind;
    } else {
      return UsageError("unexpected argument \"" + a + "\"");
    }
  }
  if (o.systemDrives == !o.drivesFile.empty())
    return UsageError("give either --drives FILE or --system-drives");
  if (o.scriptFile.empty() && !o.interactive) return UsageError("--script is needed");
  if (o.frontEnd != toolkit::FrontEndKind::kAuto && !o.interactive)
    return UsageError("--frontend goes with --interactive");

  ScenarioSettings settings;
  try {
    if (!o.systemDrives) settings.drives = ReadDrivesFile(o.drivesFile);
    if (!o.scriptFile.empty()) settings.script = ReadScriptFile(o.scriptFile);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tarvo-sim run: %s\n", tool_text::ErrorLine(e).c_str());
    return 1;
  }
  settings.virtualTime = !o.realtime && !o.systemDrives && !o.interactive;
  if (o.interactive) {
    auto chosen = std::make_shared<ScenarioFrontEnd>();
    try {
      chosen->backend = toolkit::CreateFrontEnd(o.frontEnd);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "tarvo-sim run: %s\n", tool_text::ErrorLine(e).c_str());
      return 1;
    }
    // A person plays the user: the front-end is only recorded.
    settings.frontEnd = [chosen](toolkit::UserActor&) { return std::move(*chosen); };
  }

  // A person's run keeps the screen free of the transcript unless asked.
  std::FILE* out = o.interactive && o.transcript.empty() ? nullptr : stdout;
  std::unique_ptr<ReplacingOutput> file;
  if (!o.transcript.empty()) {
    file = std::make_unique<ReplacingOutput>(o.transcript);
    out = file->PlaceNow() ? file->File() : nullptr;
    if (out == nullptr) {
      std::fprintf(stderr, "tarvo-sim run: cannot write %s\n", o.transcript.c_str());
      return 1;
    }
  }
  if (out != nullptr) {
    platform::CurrentContext().SetTraceSink([out](const std::string& line) {
      std::fputs(line.c_str(), out);
      std::fputc('\n', out);
    });
  }
  const ScenarioOutcome outcome = RunScenario(std::move(settings));
  platform::CurrentContext().SetTraceSink({});
  if (file && !file->Commit()) {
    std::fprintf(stderr, "tarvo-sim run: cannot write %s\n", o.transcript.c_str());
    return 1;
  }
  if (!outcome.Ok()) {
    std::fprintf(stderr, "tarvo-sim run: %s\n", tool_text::OneLine(outcome.failure).c_str());
    return 1;
  }
  // The program's own exit status, as tarvo would end with it.
  return outcome.exitStatus;
}

const SubcommandRegistration kRun("run", kUsage, RunRun);

}  // namespace

}  // namespace tarvo::sim::cli
