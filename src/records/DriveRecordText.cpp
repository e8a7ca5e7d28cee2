/*
 * Formats drive records as text. Bounded lengths keep any fixed-width field that lacks a
 * terminating zero from being read past its array.
 */
#include "records/DriveRecordText.h"

#include <cstdio>
#include <cstring>

#include "platform/DriveRootName.h"

namespace tarvo {

namespace {
template <std::size_t N>
int FieldLength(const char (&field)[N]) {
  return static_cast<int>(strnlen(field, N));
}
}  // namespace

// Only trailing blanks are removed; leading ones stay.
std::string WithoutPadding(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

void FormatDriveListLine(const DriveRecord& r, char (&line)[kDriveListLineSize]) {
  // One byte longer than rootPath and zeroed, so a root that fills all four bytes still ends in a
  // NUL.
  char root[sizeof r.rootPath + 1] = {};
  std::memcpy(root, r.rootPath, sizeof r.rootPath);
  char label[platform::kDriveLabelSize];
  platform::DriveListLabel(root, label);
  if (!IdentityRead(r)) {
    // Blanks where the name would be would read as a drive with no name.
    std::snprintf(line, sizeof line, "%2d-%d-%d-%d %s%-24s %4.*s", r.adapter, r.path, r.target,
                  r.lun, label, kNotIdentifiedText, FieldLength(r.revision), r.revision);
    return;
  }
  // The precision stops at the end of the name, and width 24 right-aligns it, so an 8-character
  // name gets 16 leading blanks.
  std::snprintf(line, sizeof line, "%2d-%d-%d-%d %s%24.*s %4.*s", r.adapter, r.path, r.target,
                r.lun, label, FieldLength(r.displayName), r.displayName, FieldLength(r.revision),
                r.revision);
}

std::string ScsiAddressText(int adapter, int path, int target, int lun) {
  return std::to_string(adapter) + ":" + std::to_string(path) + ":" + std::to_string(target) + ":" +
         std::to_string(lun);
}

}  // namespace tarvo
