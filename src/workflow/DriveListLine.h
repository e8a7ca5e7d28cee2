// One line of the drive list: "%2d-%d-%d-%d %s%24s %4s" from the address, the
// drive's label, the display name and the revision. The label is the root's
// drive letter and colon ("E:"), or on Linux the device name and a colon
// ("sr0:", "sr10:"), so that two drives of one model can be told apart.
#pragma once

#include <cstddef>

#include "records/DriveRecord.h"

namespace tarvo {

inline constexpr std::size_t kDriveListLineSize = 96;

// Writes the line into `line`, NUL-terminated; no allocation.
void FormatDriveListLine(const DriveRecord& record, char (&line)[kDriveListLineSize]);

}  // namespace tarvo
