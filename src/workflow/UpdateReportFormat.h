// The result of `tarvo --update` as the command line prints it on standard
// output: a table for people, or with --json one JSON document for programs.
// The JSON keys are documented in the manual page tarvo(8), beside those of
// `tarvo --list --json`, and use the same key for the same thing; never
// rename one.
#pragma once

#include <string>
#include <string_view>

#include "workflow/DriveListing.h"
#include "workflow/UpdateReport.h"

namespace tarvo {

// What the document says besides the drives.
struct UpdateReportContext {
  const ListedPackage* package = nullptr;  // none: the package was not read
  int status = 0;                          // the exit status
  std::string accessDenied;                // the missing right, when access was denied
};

// The table: one line per drive (device, model, revision before and after,
// outcome, time), and a line when a restart is needed. Empty without drives.
std::string FormatUpdateReportText(const UpdateReport& report);
std::string FormatUpdateReportJson(const UpdateReport& report, const UpdateReportContext& context);

}  // namespace tarvo
