#include "DriveReportLine.h"

#include <cstdio>
#include <cstring>

#include "records/DriveRecordText.h"

namespace tarvo::sim {

std::string DriveReportLine(const DriveRecord& r) {
  char line[kDriveListLineSize];
  FormatDriveListLine(r, line);
  // The root is zero-terminated within its field; the copy makes sure of it
  // whatever the record holds.
  char root[sizeof r.rootPath + 1] = {};
  std::memcpy(root, r.rootPath, sizeof r.rootPath);
  char tail[128];
  std::snprintf(tail, sizeof tail, "  flash %02X %02X %02X %02X  present %d  aspi %d  root %s",
                r.flashId[0], r.flashId[1], r.flashId[2], r.flashId[3], r.present, r.viaAspi,
                root[0] ? root : "-");
  return std::string(line) + tail;
}

}  // namespace tarvo::sim
