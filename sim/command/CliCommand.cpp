// tarvo-sim cli: the program's own command line (`tarvo --list`, `tarvo
// --update` and every option) against simulated drives, with this program's
// package block; the program's output on standard output and error, its
// transcript in a file.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "CommandLineScenario.h"
#include "DrivesFile.h"
#include "OneLineText.h"
#include "ReplacingOutput.h"
#include "command/Subcommand.h"
#include "platform/Context.h"
#include "platform/StandardStreams.h"
#include "toolkit/RecordingBackend.h"
#include "toolkit/frontend/FrontEnd.h"
#include "toolkit/headless/HeadlessBackend.h"
#include "workflow/ExitStatus.h"
#include "workflow/RunTarvo.h"

namespace tarvo::sim::cli {

namespace {

// Printed after every usage error. Words before `--` are this subcommand's own; everything after
// it goes to the program unchanged, as settings.args.
constexpr const char* kUsage =
    "tarvo-sim cli --drives DRIVES.json [--transcript FILE] [--realtime] [--terminal]\n"
    "              [--answer TEXT]... -- [TARVO ARGUMENTS]";

// answers keeps the order in which the --answer options were given; args holds every word after
// `--`, also in order.
struct Options {
  std::string drivesFile;
  std::string transcript;
  bool realtime = false;
  bool terminal = false;
  std::vector<std::string> answers;
  std::vector<std::string> args;
};

// Status 2 marks a command line that was refused, apart from 1, which marks a drives or transcript
// file that could not be read or written.
int UsageError(const std::string& what) {
  std::fprintf(stderr, "tarvo-sim cli: %s\nusage:\n%s\n", what.c_str(), kUsage);
  return 2;
}

// A value option takes the next word only when one is left, so a trailing `--drives` with nothing
// after it falls to the unexpected-argument branch. For example, `cli --drives d.json -- --list`
// gives drivesFile "d.json" and args {"--list"}.
int RunCli(int argc, char** argv) {
  Options o;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--") {
      // Steps past `--` itself, so the copy below starts at the program's first argument.
      ++i;
      break;
    }
    if (a == "--drives" && i + 1 < argc) {
      o.drivesFile = argv[++i];
    } else if (a == "--transcript" && i + 1 < argc) {
      o.transcript = argv[++i];
    } else if (a == "--realtime") {
      o.realtime = true;
    } else if (a == "--terminal") {
      o.terminal = true;
    } else if (a == "--answer" && i + 1 < argc) {
      o.answers.emplace_back(argv[++i]);
    } else {
      return UsageError("unexpected argument \"" + a + "\" (the program's arguments go after --)");
    }
  }
  // When no `--` was seen, i already equals argc and args stays empty.
  for (; i < argc; ++i) o.args.emplace_back(argv[i]);
  if (o.drivesFile.empty()) return UsageError("--drives is needed");

  CommandLineScenarioSettings settings;
  try {
    settings.drives = ReadDrivesFile(o.drivesFile);
  } catch (const std::exception& e) {
    // ReadDrivesFile reports a refused file by throwing; the message is flattened to one line and
    // the status is 1.
    std::fprintf(stderr, "tarvo-sim cli: %s\n", tool_text::OneLine(e.what()).c_str());
    return 1;
  }
  settings.args = o.args;
  settings.out = &std::cout;
  settings.err = &std::cerr;
  // Virtual time only when no person is involved: either --realtime or --terminal switches to the
  // wall clock.
  settings.virtualTime = !o.realtime && !o.terminal;
  // --terminal: the terminal tarvo-sim runs in is the program's; --answer:
  // a terminal whose person gives these answers in turn.
  if (o.terminal) {
    // Asking and live progress follow whether standard input and standard error are terminals, so
    // redirected streams turn them off.
    settings.terminal.canAsk = platform::StandardInputIsTerminal();
    settings.terminal.liveProgress = platform::StandardErrorIsTerminal();
    // One line of standard input per question; end of input gives nullopt.
    settings.terminal.readAnswer = []() -> std::optional<std::string> {
      std::string line;
      if (!std::getline(std::cin, line)) return std::nullopt;
      return line;
    };
    // Without arguments: the interactive program on the front-end the
    // platform chooses, with a person at it.
    settings.runInteractive = []() -> std::optional<int> {
      std::unique_ptr<toolkit::Backend> frontEnd;
      try {
        frontEnd = toolkit::CreateFrontEnd(toolkit::FrontEndKind::kAuto);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvo-sim cli: %s\n", tool_text::OneLine(e.what()).c_str());
        return ToInt(ExitStatus::kInternalError);
      }
      // A headless front-end has no person at it, so no status is returned rather than running the
      // program on it.
      if (dynamic_cast<toolkit::HeadlessBackend*>(frontEnd.get()) != nullptr) return std::nullopt;
      toolkit::RecordingBackend recorded(*frontEnd);
      return ToInt(RunTarvo(recorded));
    };
  }
  // Handled after --terminal, so given answers replace the standard-input reader and turn asking
  // on even when --terminal is also given.
  if (!o.answers.empty()) {
    // The queue sits behind a shared_ptr, so every copy of the lambda takes from the same list.
    auto answers = std::make_shared<std::vector<std::string>>(o.answers);
    settings.terminal.canAsk = true;
    settings.terminal.readAnswer = [answers]() -> std::optional<std::string> {
      if (answers->empty()) return std::nullopt;
      std::string a = answers->front();
      // Answers are taken from the front: `--answer y --answer n` yields "y", then "n", then
      // nullopt.
      answers->erase(answers->begin());
      // As the terminal would echo it.
      std::cerr << a << "\n";
      return a;
    };
  }

  std::unique_ptr<ReplacingOutput> file;
  if (!o.transcript.empty()) {
    file = std::make_unique<ReplacingOutput>(o.transcript);
    // The file must be placed before the run; if that fails, the status is 1 and the scenario
    // never starts.
    std::FILE* out = file->PlaceNow() ? file->File() : nullptr;
    if (out == nullptr) {
      std::fprintf(stderr, "tarvo-sim cli: cannot write %s\n", o.transcript.c_str());
      return 1;
    }
    // Each trace line goes into the transcript with a newline added.
    platform::CurrentContext().SetTraceSink([out](const std::string& line) {
      std::fputs(line.c_str(), out);
      std::fputc('\n', out);
    });
  }
  const CommandLineScenarioOutcome outcome = RunCommandLineScenario(std::move(settings));
  // The sink is cleared before Commit, so nothing is written through `out` once the file is
  // committed.
  platform::CurrentContext().SetTraceSink({});
  std::cout.flush();
  // A transcript that cannot be committed gives status 1, even when the program itself succeeded.
  if (file && !file->Commit()) {
    std::fprintf(stderr, "tarvo-sim cli: cannot write %s\n", o.transcript.c_str());
    return 1;
  }
  return outcome.exitStatus;
}

// Registered at static initialisation, so the dispatcher finds "cli" among Subcommands().
const SubcommandRegistration kCli("cli", kUsage, RunCli);

}  // namespace

}  // namespace tarvo::sim::cli
