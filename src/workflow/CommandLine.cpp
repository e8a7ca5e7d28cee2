#include "workflow/CommandLine.h"

#include <getopt.h>

#include <cstring>

namespace tarvo {

const char* const kTarvoUsage =
    "usage: tarvo                  update a drive's firmware (interactive)\n"
    "       tarvo --list [--json]  show the carried package and the CD/DVD drives,\n"
    "                              changing nothing\n"
    "       tarvo -V, --version    show the program's and the package's version\n"
    "       tarvo -h, --help       show this text\n";

namespace {

enum LongOnly { kListOption = 256, kJsonOption };

const option kOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"list", no_argument, nullptr, kListOption},
    {"json", no_argument, nullptr, kJsonOption},
    {nullptr, 0, nullptr, 0},
};

CommandLine UsageError(std::string what) {
  CommandLine c;
  c.action = CommandLine::Action::kUsageError;
  c.error = std::move(what);
  return c;
}

}  // namespace

CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine c;
  if (argc <= 1) return c;
  bool help = false, version = false, list = false;
  // 0 starts getopt afresh (also for a second parse in one process); the
  // errors are reported here, in one line each.
  optind = 0;
  opterr = 0;
  for (;;) {
    const int o = getopt_long(argc, argv, ":hV", kOptions, nullptr);
    if (o == -1) break;
    switch (o) {
      case 'h':
        help = true;
        break;
      case 'V':
        version = true;
        break;
      case kListOption:
        list = true;
        break;
      case kJsonOption:
        c.json = true;
        break;
      default: {
        // A long option has been stepped over: it is the word before optind.
        // A short one may sit inside a group of them: name it by itself.
        const char* word = optind > 0 && optind <= argc ? argv[optind - 1] : "";
        if (std::strncmp(word, "--", 2) == 0)
          return UsageError(std::string("option \"") + word + "\" is not understood");
        return UsageError(std::string("unknown option \"-") + static_cast<char>(optopt) + "\"");
      }
    }
  }
  if (optind < argc) return UsageError(std::string("unexpected argument \"") + argv[optind] + "\"");
  if (help) {
    c.action = CommandLine::Action::kHelp;
    return c;
  }
  if (version && list) return UsageError("--version and --list go alone");
  if (c.json && !list) return UsageError("--json goes with --list");
  if (version) c.action = CommandLine::Action::kVersion;
  if (list) c.action = CommandLine::Action::kList;
  return c;
}

}  // namespace tarvo
