// Which drives `tarvo --update` writes: every drive the package's rules
// accept, in list order, or only those named with --drive. A drive that
// already has the image's revision is skipped unless --force. A named drive
// that is absent or that the rules do not accept is refused, and then no
// drive at all is written.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "package/PackageBlock.h"
#include "package/PackageSettings.h"
#include "records/DriveRecord.h"
#include "workflow/UpdateReport.h"
#include "workflow/UpdateRequest.h"

namespace tarvo {

struct UpdateTargets {
  // The report's entries for the drives concerned: targets (outcome still to
  // come), skipped and refused drives, in list order, then named drives not
  // found.
  std::vector<DriveReport> drives;
  // write[i]: drive i of the list is written.
  std::array<bool, kMaxDrives> write{};
  int count = 0;  // drives written
  // A named drive was refused: nothing is written.
  bool refused = false;
};

// The records must have been judged by the package's rules (matched,
// imageIndex, alreadyCurrent); the block's images restored. A refused drive's
// reason is the listing's (DriveListing.h).
UpdateTargets ChooseUpdateTargets(const DriveRecord* records, int count, const PackageBlock& block,
                                  const PackageSettings& settings, const UpdateRequest& request);

// The drive the rules accept already has the image's revision: the same
// text, or (where the package has the rules tell it) a later one.
bool AlreadyHasNewRevision(const DriveRecord& record, const PackageBlock& block);

// Whether `name` names the drive: its device ("/dev/sr0"; a drive letter
// "E:" or "e:\", in any case) or its SCSI address "adapter-path-target-lun"
// (also written with colons, "0:0:1:0").
bool NamesDrive(std::string_view name, const DriveRecord& record);

// The drive as the report names it, with the image the rules chose for it
// (when they accept it): device, address, texts, image, SHA-256, path.
DriveReport DescribeReportedDrive(const DriveRecord& record, const PackageBlock& block);

}  // namespace tarvo
