// The subcommands of tarvo-sim. Each subcommand's file registers itself with
// a SubcommandRegistration at namespace scope; main dispatches by name.
#pragma once

#include <string>
#include <vector>

namespace tarvo::sim::cli {

// argv[0] is the subcommand's name. Returns the process exit status.
using SubcommandFn = int (*)(int argc, char** argv);

struct Subcommand {
  std::string name;
  std::string usage;  // one or more lines, each starting with "tarvo-sim <name>"
  SubcommandFn run;
};

struct SubcommandRegistration {
  SubcommandRegistration(const char* name, const char* usage, SubcommandFn run);
};

// Sorted by name.
std::vector<Subcommand> Subcommands();

}  // namespace tarvo::sim::cli
