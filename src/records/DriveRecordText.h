// A drive record as people read it: the drive list's line and the SCSI
// address. The program's list, its start-up message, its log and listing and
// the simulator's scan report all write a drive through these.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

#include "records/DriveRecord.h"

namespace tarvo {

inline constexpr std::size_t kDriveListLineSize = 96;

// What the list, the listing and the log say of a drive whose identity was
// not read (IdentityRead).
inline constexpr const char* kNotIdentifiedText = "not identified";

// One line of the drive list, "%2d-%d-%d-%d %s%24s %4s" from the address, the
// drive's label, the display name and the revision. The label is the root's
// drive letter and colon ("E:"), or on Linux the device name and a colon
// ("sr0:", "sr10:"), so that two drives of one model can be told apart.
// A drive whose identity was not read shows "not identified", left-aligned
// where the display name would be, and its revision (blank when none).
// Writes the line into `line`, NUL-terminated; no allocation. A text that
// fills its field without a terminating zero ends at the field's end.
void FormatDriveListLine(const DriveRecord& record, char (&line)[kDriveListLineSize]);

// A fixed-width text field of the record (vendor, product, revision) as a
// string: up to its first NUL, or the whole field when it has none.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// A record's text (or a line made of them) without the blanks that pad it
// to its width.
std::string WithoutPadding(std::string text);

// The SCSI address as "adapter:path:target:lun", such as "0:0:1:0".
std::string ScsiAddressText(int adapter, int path, int target, int lun);

}  // namespace tarvo
