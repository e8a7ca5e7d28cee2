// The simulator's fuller line for one drive record: the program's drive-list
// line, then what the list leaves out.
#pragma once

#include <string>

#include "records/DriveRecord.h"

namespace tarvo::sim {

// The list line, then the flash id and the record's flags and root:
// " 0-0-1-0 E:ORVA    CD-RW  QMZ418T B100  flash BF D8 00 05  present 1  aspi 0  root E:\"
std::string DriveReportLine(const DriveRecord& record);

}  // namespace tarvo::sim
