// What `tarvo` does with its command line: the usage, the version, the
// listing of the package and the drives, the update from the command line,
// or the interactive program. Only the interactive run opens a window; the
// listing and the updates reach drives.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "package/PackageBlock.h"
#include "workflow/ExitStatus.h"

namespace tarvo {

namespace toolkit {
class Backend;
}
struct CommandLineUpdate;

// The terminal the program runs in, for --update.
struct CommandLineTerminal {
  // A person can answer a question: standard input is a terminal. Then
  // readAnswer reads one line of it (none: the input ended).
  bool canAsk = false;
  std::function<std::optional<std::string>()> readAnswer;
  // Standard error is a terminal: the progress lines are rewritten in place.
  bool liveProgress = false;
};

struct CommandLineServices {
  std::ostream& out;
  std::ostream& err;
  // The interactive program on the front-end the platform chooses; returns
  // its exit status, or none when there is neither a display nor a terminal
  // to run it on (nothing has been scanned then).
  std::function<std::optional<int>()> runInteractive;
  // Which right is missing when a drive cannot be opened for want of rights.
  std::string accessHint;
  CommandLineTerminal terminal = {};
  // Runs the update procedure on the command line's front-end; none: the
  // program's own run (RunTarvo). The simulator records the run here.
  std::function<ExitStatus(toolkit::Backend& frontEnd, CommandLineUpdate& update)> runUpdate = {};
};

// argv[0] is the program name; getopt_long may reorder argv. Returns the
// exit status (ExitStatus.h).
int RunTarvoCommandLine(int argc, char** argv, const PackageBlock& block,
                        const CommandLineServices& services);

// "tarvo VERSION" and the carried package's title, date and tool version.
std::string VersionText(const PackageBlock& block);

// The one line of a run without arguments where nobody can be asked.
extern const char* const kNeedsDisplayOrTerminal;

}  // namespace tarvo
