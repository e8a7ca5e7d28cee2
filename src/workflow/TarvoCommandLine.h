// What `tarvo` does with its command line: the usage, the version, the
// listing of the package and the drives, or the interactive program. Only
// the interactive run opens a window; only it and the listing reach drives.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "package/PackageBlock.h"

namespace tarvo {

struct CommandLineServices {
  std::ostream& out;
  std::ostream& err;
  // The interactive program on its front-end; returns its exit status.
  std::function<int()> runInteractive;
  // Which right is missing when a drive cannot be opened for want of rights.
  std::string accessHint;
};

// argv[0] is the program name; getopt_long may reorder argv. Returns the
// exit status (ExitStatus.h).
int RunTarvoCommandLine(int argc, char** argv, const PackageBlock& block,
                        const CommandLineServices& services);

// "tarvo VERSION" and the carried package's title, date and tool version.
std::string VersionText(const PackageBlock& block);

}  // namespace tarvo
