#include "workflow/DriveListLine.h"

#include <cstdio>

namespace tarvo {

void FormatDriveListLine(const DriveRecord& r, char (&line)[kDriveListLineSize]) {
  std::snprintf(line, sizeof line, "%2d-%d-%d-%d %.2s%24s %4s", r.adapter, r.path, r.target, r.lun,
                r.rootPath, r.displayName, r.revision);
}

}  // namespace tarvo
