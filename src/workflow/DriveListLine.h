// One line of the drive list: "%2d-%d-%d-%d %.2s%24s %4s" from the address,
// the root's drive letter and colon, the display name and the revision.
#pragma once

#include <cstddef>

#include "device/DriveRecord.h"

namespace tarvo {

inline constexpr std::size_t kDriveListLineSize = 96;

// Writes the line into `line`, NUL-terminated; no allocation.
void FormatDriveListLine(const DriveRecord& record, char (&line)[kDriveListLineSize]);

}  // namespace tarvo
