/*
 * Formats one drive record as a text line. DriveListLine copies the record's fixed text fields
 * into terminated buffers, asks the platform for the drive's label and prints the list columns.
 * DriveReportLine adds the flash id, the flags and the root after that line.
 */
#include "DriveListLine.h"

#include <cstdio>
#include <cstring>

#include "platform/DriveRootName.h"

namespace tarvo::sim {

namespace {
// The record's texts are zero-terminated within their fields; copies make
// sure of it whatever the record holds.
template <std::size_t N>
void Terminated(char (&out)[N + 1], const char (&in)[N]) {
  std::memcpy(out, in, N);
  out[N] = '\0';
}
}  // namespace

std::string DriveListLine(const DriveRecord& r) {
  // Each buffer is one byte longer than its field, so a field filled to its end still ends in a
  // terminator.
  char root[sizeof r.rootPath + 1], name[sizeof r.displayName + 1], rev[sizeof r.revision + 1];
  Terminated(root, r.rootPath);
  Terminated(name, r.displayName);
  Terminated(rev, r.revision);
  char label[platform::kDriveLabelSize];
  platform::DriveListLabel(root, label);
  char line[128];
  std::snprintf(line, sizeof line, "%2d-%d-%d-%d %s%24s %4s", r.adapter, r.path, r.target, r.lun,
                label, name, rev);
  return line;
}

std::string DriveReportLine(const DriveRecord& r) {
  char root[sizeof r.rootPath + 1];
  Terminated(root, r.rootPath);
  char tail[128];
  // An empty root prints as "-", so the last column is never blank.
  std::snprintf(tail, sizeof tail, "  flash %02X %02X %02X %02X  present %d  aspi %d  root %s",
                r.flashId[0], r.flashId[1], r.flashId[2], r.flashId[3], r.present, r.viaAspi,
                root[0] ? root : "-");
  return DriveListLine(r) + tail;
}

}  // namespace tarvo::sim
