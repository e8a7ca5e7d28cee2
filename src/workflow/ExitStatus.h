// The program's exit statuses, one table for the interactive run, the command
// line and the simulator's runs of the program. Scripts and administrators
// rely on these values: never renumber one.
#pragma once

namespace tarvo {

enum class ExitStatus : int {
  // The update succeeded, or the user ended the run without an update.
  kOk = 0,
  // An update was attempted and failed (or the drive's answer afterwards does
  // not show the new firmware).
  kUpdateFailed = 1,
  // The command line could not be understood.
  kUsage = 2,
  // The program carries no firmware, or its package is damaged.
  kNoPackage = 3,
  // No drive the package may update was found, or the drives could not be
  // reached at start-up.
  kNoDrive = 4,
  // The rights needed to send commands to the drives are missing.
  kAccessDenied = 5,
  // The program failed on its own (an error of the window system, an
  // unexpected exception); any firmware write under way was waited for.
  kInternalError = 70,
};

constexpr int ToInt(ExitStatus s) { return static_cast<int>(s); }

}  // namespace tarvo
