// The record of every update in the system log: for each job one line when
// its download starts and one with its outcome, naming the device, the
// drive's texts and revision before, the image's SHA-256 and the new
// revision. The outcome is "success", the step that failed, or the drive
// falling silent.
#pragma once

#include <string>

#include "package/PackageBlock.h"
#include "records/DriveRecord.h"

namespace tarvo {

class AtapiDevice;

struct UpdateLogJob {
  std::string device;   // "/dev/sr0", "E:", or empty (found through ASPI)
  std::string address;  // "adapter:path:target:lun"
  std::string vendor;
  std::string product;
  std::string revisionBefore;
  std::string imageSha256;  // of the restored image, hexadecimal
  std::string newRevision;
};

// The job of writing image `image` (1 to 4) of `block` into the drive of
// `record`; the image must be restored.
UpdateLogJob DescribeUpdateJob(const DriveRecord& record, const PackageBlock& block, int image);

std::string DownloadStartLine(const UpdateLogJob& job);
std::string DownloadOutcomeLine(const UpdateLogJob& job, const std::string& result);
// The outcome of a download that has ended on `device`, from its last
// command: "success", "failed at STEP (sense K/ASC/ASCQ)", "failed at the
// read-back compare of ...", or "drive silent at STEP".
std::string DownloadResultText(const AtapiDevice& device, bool ok);

// The outcome for the user, should the program end without a dialog to show
// it: "Firmware update of /dev/sr0 (ORVA CD-RW  QMZ418T, B100 to B1ZZ): "
// followed by the result.
std::string DownloadOutcomeNotice(const UpdateLogJob& job, const std::string& result);
// The notice's result for a download the drive took, until the drive has been
// asked whether it runs the new firmware.
inline constexpr const char* kWrittenNotConfirmed = "written, not confirmed by the drive";

// A download the drive accepted whose drive then does not answer, or reports
// another revision than the image's: the update failed after all. One more
// line in the log ("firmware update not confirmed: ...", saying what the
// drive reported, UpdateConfirmation.h) and its notice. `after` is the
// drive's record once re-identified.
void LogUpdateNotConfirmed(const DriveRecord& after, const PackageBlock& block, int image,
                           const char* revisionBefore, bool answered);
// The drive, re-identified, reports the image's revision: the notice says
// "success, the drive reports B1ZZ".
void NoteUpdateConfirmed(const DriveRecord& after, const PackageBlock& block, int image,
                         const char* revisionBefore);

// Write the lines to the system log; the outcome also leaves its notice
// (platform/OutcomeNotice.h): the failure, or kWrittenNotConfirmed.
void LogDownloadStart(const UpdateLogJob& job);
void LogDownloadOutcome(const UpdateLogJob& job, const std::string& result, bool ok);

}  // namespace tarvo
