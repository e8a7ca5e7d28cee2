// tarvo-sim: simulated drives and tools around them. Subcommands register
// themselves (cli/Subcommand.h); this only dispatches.
#include <cstdio>
#include <cstring>

#include "cli/Subcommand.h"

namespace {

void Usage(std::FILE* out) {
  std::fprintf(out, "usage:\n");
  for (const auto& c : tarvo::sim::cli::Subcommands()) std::fprintf(out, "%s\n", c.usage.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
    Usage(argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  for (const auto& c : tarvo::sim::cli::Subcommands())
    if (c.name == argv[1]) return c.run(argc - 1, argv + 1);
  std::fprintf(stderr, "tarvo-sim: unknown subcommand \"%s\"\n", argv[1]);
  Usage(stderr);
  return 2;
}
