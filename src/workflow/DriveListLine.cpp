/*
 * Writes one fixed-layout line of the drive list, starting with the drive's SCSI address and its
 * platform label.
 */
#include "workflow/DriveListLine.h"

#include <cstdio>

#include "platform/DriveRootName.h"

namespace tarvo {

void FormatDriveListLine(const DriveRecord& r, char (&line)[kDriveListLineSize]) {
  char label[platform::kDriveLabelSize];
  platform::DriveListLabel(r.rootPath, label);
  // snprintf cuts the line off at 96 bytes and always ends it with a NUL.
  std::snprintf(line, sizeof line, "%2d-%d-%d-%d %s%24s %4s", r.adapter, r.path, r.target, r.lun,
                label, r.displayName, r.revision);
}

}  // namespace tarvo
