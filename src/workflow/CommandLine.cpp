/*
 * Turns argv into a CommandLine. getopt_long walks the options, and each case either sets a flag
 * or fills a field of the update request. After the loop the combinations are checked in a fixed
 * order: a stray argument, help, conflicting modes, a lone --json, update-only options without
 * --update, then an empty drive. The first failure returns at once as a kUsageError result
 * carrying one line of text. With no arguments the result keeps its default, kRun.
 */
#include "workflow/CommandLine.h"

#include <getopt.h>

#include <cstring>

namespace tarvo {

const char* const kTarvoUsage =
    "usage: tarvo                  update a drive's firmware (interactive)\n"
    "       tarvo --list [--json]  show the carried package and the CD/DVD drives,\n"
    "                              changing nothing\n"
    "       tarvo --update [--drive DRIVE]... [-y|--yes] [--force] [--eject]\n"
    "                      [--restart] [--allow-battery] [--json]\n"
    "                              update the drives from the command line: every\n"
    "                              drive the package may update, or those named\n"
    "                              (/dev/srN, a letter F:, an address H-B-T-L)\n"
    "       tarvo -V, --version    show the program's and the package's version\n"
    "       tarvo -h, --help       show this text\n";

namespace {

// The codes start at 256 so that no long-only option can share a value with a short option letter,
// which getopt_long returns as its character code.
enum LongOnly {
  kListOption = 256,
  kJsonOption,
  kUpdateOption,
  kDriveOption,
  kForceOption,
  kEjectOption,
  kRestartOption,
  kAllowBatteryOption,
};

// getopt_long needs the all-zero entry to end the table. The entries for help, version and yes
// return the same code as their short forms, so one case serves both spellings.
const option kOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"list", no_argument, nullptr, kListOption},
    {"json", no_argument, nullptr, kJsonOption},
    {"update", no_argument, nullptr, kUpdateOption},
    {"drive", required_argument, nullptr, kDriveOption},
    {"yes", no_argument, nullptr, 'y'},
    {"force", no_argument, nullptr, kForceOption},
    {"eject", no_argument, nullptr, kEjectOption},
    {"restart", no_argument, nullptr, kRestartOption},
    {"allow-battery", no_argument, nullptr, kAllowBatteryOption},
    {nullptr, 0, nullptr, 0},
};

// Every other field keeps its default, so callers see only the action and the message.
CommandLine UsageError(std::string what) {
  CommandLine c;
  c.action = CommandLine::Action::kUsageError;
  c.error = std::move(what);
  return c;
}

}  // namespace

CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine c;
  // With argc at 1 there is only the program name, so the interactive run is chosen without
  // parsing.
  if (argc <= 1) return c;
  bool help = false, version = false, list = false, update = false;
  // The first option given that only --update takes.
  std::string updateOnly;
  // Only the first update-only option written is kept, so "--force --yes" without --update reports
  // "--force goes with --update".
  const auto updateOption = [&](const char* name) {
    if (updateOnly.empty()) updateOnly = name;
  };
  // 0 starts getopt afresh (also for a second parse in one process); the
  // errors are reported here, in one line each.
  optind = 0;
  opterr = 0;
  for (;;) {
    // The leading ':' in the option string makes a missing value come back as ':' instead of '?',
    // which keeps "needs a value" apart from "not understood".
    const int o = getopt_long(argc, argv, ":hVy", kOptions, nullptr);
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
      case kUpdateOption:
        update = true;
        break;
      case kDriveOption:
        updateOption("--drive");
        c.update.drives.emplace_back(optarg);
        break;
      case 'y':
        updateOption("--yes");
        c.update.yes = true;
        break;
      case kForceOption:
        updateOption("--force");
        c.update.force = true;
        break;
      case kEjectOption:
        updateOption("--eject");
        c.update.eject = true;
        break;
      case kRestartOption:
        updateOption("--restart");
        c.update.restart = true;
        break;
      case kAllowBatteryOption:
        updateOption("--allow-battery");
        c.update.allowBattery = true;
        break;
      // The bounds test keeps argv[optind - 1] inside argv; when it fails, the option name is left
      // empty.
      case ':':
        return UsageError(std::string("option \"") +
                          (optind > 0 && optind <= argc ? argv[optind - 1] : "") +
                          "\" needs a value");
      default: {
        // A long option has been stepped over: it is the word before optind.
        // A short one may sit inside a group of them: name it by itself.
        const char* word = optind > 0 && optind <= argc ? argv[optind - 1] : "";
        if (std::strncmp(word, "--", 2) == 0)
          return UsageError(std::string("option \"") + word + "\" is not understood");
        // optopt holds the single letter, so an unknown letter inside a group such as "-yq" is
        // reported as "-q".
        return UsageError(std::string("unknown option \"-") + static_cast<char>(optopt) + "\"");
      }
    }
  }
  // getopt_long moves plain words behind the options, so any word left at optind is an argument
  // that nothing takes.
  if (optind < argc) return UsageError(std::string("unexpected argument \"") + argv[optind] + "\"");
  // Help is checked before every conflict test, so "-h --list --update" still prints the help
  // text.
  if (help) {
    c.action = CommandLine::Action::kHelp;
    return c;
  }
  // The bools add up as 0 or 1 each, so any two of the three modes together are refused.
  if (version + list + update > 1) return UsageError("--version, --list and --update go alone");
  if (c.json && !list && !update) return UsageError("--json goes with --list or --update");
  if (!updateOnly.empty() && !update) return UsageError(updateOnly + " goes with --update");
  // "--drive=" reaches here as an empty optarg and is refused.
  for (const std::string& drive : c.update.drives)
    if (drive.empty()) return UsageError("--drive needs a drive");
  // The request carries its own copy of json, so the update procedure does not need the
  // CommandLine.
  c.update.json = c.json;
  // At most one of these three is still true at this point. With none of them (for example only
  // "--"), the action stays kRun.
  if (version) c.action = CommandLine::Action::kVersion;
  if (list) c.action = CommandLine::Action::kList;
  if (update) c.action = CommandLine::Action::kUpdate;
  return c;
}

}  // namespace tarvo
