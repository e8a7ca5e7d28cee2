// What the window's update procedure needs when `tarvo --update` runs it
// without a window: the request, where its lines and progress go, which
// drives it writes, and the report it leaves for the command line to print.
#pragma once

#include <ostream>

#include "workflow/UpdateProgressLines.h"
#include "workflow/UpdateReport.h"
#include "workflow/UpdateRequest.h"
#include "workflow/UpdateTargets.h"

namespace tarvo {

struct CommandLineUpdate {
  // `messages`: one line per thing the person should know (standard error);
  // `liveProgress`: it is a terminal, where the progress lines are rewritten
  // in place.
  CommandLineUpdate(const UpdateRequest& r, std::ostream& messages, bool liveProgress)
      : request(r), messages(messages), progress(messages, liveProgress) {}

  const UpdateRequest& request;
  std::ostream& messages;
  UpdateProgressLines progress;
  // Chosen at start-up, once the rules have judged the drives.
  UpdateTargets targets;
  UpdateReport report;
};

}  // namespace tarvo
