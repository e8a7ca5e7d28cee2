// The listing of `tarvo --list` as text for people and as one JSON object
// (`--json`) for programs, written by the programs' one JSON writer with the
// keys `tarvo --update --json` shares (MachineOutput.h). The JSON keys are
// documented in the manual page; never rename one.
#pragma once

#include <string>
#include <string_view>

#include "workflow/DriveListing.h"

namespace tarvo {

// `accessHint` says which right is missing; it is shown only when a drive
// could not be opened for want of rights.
std::string FormatListingText(const DriveListing& listing, std::string_view accessHint);
std::string FormatListingJson(const DriveListing& listing, std::string_view accessHint);

}  // namespace tarvo
