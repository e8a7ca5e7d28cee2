// One drive record as the drive list shows it, and the simulator's fuller line.
#pragma once

#include <string>

#include "records/DriveRecord.h"

namespace tarvo::sim {

// "%2d-%d-%d-%d %s%24s %4s": adapter, path, target, lun, the drive's label
// ("E:", or "sr0:" for a Linux root), display name, revision; as the
// program's drive list shows it.
std::string DriveListLine(const DriveRecord& record);
// The list line, then the flash id and the record's flags and root:
// " 0-0-1-0 E:ORVA    CD-RW  QMZ418T B100  flash BF D8 00 05  present 1  aspi 0  root E:\"
std::string DriveReportLine(const DriveRecord& record);

}  // namespace tarvo::sim
