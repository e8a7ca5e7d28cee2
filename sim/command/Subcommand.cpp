#include "command/Subcommand.h"

#include <algorithm>

namespace tarvo::sim::cli {

namespace {
// A function-local table: registrations run during static initialisation,
// in no particular order between files.
std::vector<Subcommand>& Table() {
  static std::vector<Subcommand> table;
  return table;
}
}  // namespace

SubcommandRegistration::SubcommandRegistration(const char* name, const char* usage,
                                               SubcommandFn run) {
  Table().push_back({name, usage, run});
}

std::vector<Subcommand> Subcommands() {
  std::vector<Subcommand> all = Table();
  std::sort(all.begin(), all.end(),
            [](const Subcommand& a, const Subcommand& b) { return a.name < b.name; });
  return all;
}

}  // namespace tarvo::sim::cli
