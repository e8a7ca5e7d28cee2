// The command line of `tarvo`, parsed with the C library's getopt_long
// (glibc; MinGW-w64 brings the same), so that long options may be written
// "--opt=value" or "--opt value" and come in any order. Without arguments the
// program is the interactive utility it has always been.
#pragma once

#include <string>

#include "workflow/UpdateRequest.h"

namespace tarvo {

struct CommandLine {
  enum class Action {
    kRun,      // no arguments: the interactive program
    kHelp,     // -h, --help
    kVersion,  // -V, --version
    kList,     // --list [--json]
    kUpdate,   // --update [--drive D]... [--yes] [--force] [--eject] [--json] ...
    kUsageError,
  };
  Action action = Action::kRun;
  bool json = false;
  // --update's options (json included).
  UpdateRequest update;
  std::string error;  // one line, for kUsageError
};

// argv is reordered by getopt_long; argv[0] is the program name.
CommandLine ParseCommandLine(int argc, char** argv);

// The usage text, ending in a line feed.
extern const char* const kTarvoUsage;

}  // namespace tarvo
