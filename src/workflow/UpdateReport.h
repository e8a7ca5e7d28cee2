// The result of `tarvo --update`, drive by drive, as the update procedure
// leaves it for the command line to print (a table, or one JSON document).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "workflow/DriveIdentity.h"

namespace tarvo {

enum class DriveOutcome {
  kUpdated,       // written, and the drive came back with the new revision
  kFailed,        // not written, or the download failed (step, sense)
  kNotConfirmed,  // the download ended well, but the drive did not come back
                  // with the new revision
  kSkipped,       // nothing to do (already current)
  kRefused,       // named with --drive, but absent or not accepted by the rules
};

// "updated", "failed", "not-confirmed", "skipped", "refused".
const char* OutcomeName(DriveOutcome outcome);

// A named drive not found has its name as the device.
struct DriveReport : DriveIdentity {
  // The drive's index in the drive list; -1 for a named drive not found.
  int index = -1;
  std::string revisionBefore;
  // What the drive reported once re-identified; empty when it was not
  // re-identified or did not answer.
  std::string revisionAfter;
  int image = 0;  // 1 to 4; 0 for a drive the package does not update
  std::string newRevision;
  std::string imageSha256;
  std::string downloadPath;  // "verified", "vendor-blocks"; empty when none
  DriveOutcome outcome = DriveOutcome::kSkipped;
  // For a failure: the step ("disc and tray check", "identify", "profile",
  // "writing", "verifying", "committing", "re-identifying", ...) and the
  // drive's sense data, when it gave any.
  std::string step;
  bool hasSense = false;
  std::uint8_t senseKey = 0;
  std::uint8_t asc = 0;
  std::uint8_t ascq = 0;
  // Why, in a few words: a refusal, a skip, a failure's detail.
  std::string reason;
  std::int64_t milliseconds = 0;
};

struct UpdateReport {
  // Targets, skipped and refused drives in list order, then named drives
  // not found.
  std::vector<DriveReport> drives;
  // The package asks for a restart after an update (the window would offer
  // one) and a drive was updated.
  bool restartRequired = false;
  // The restart was asked of the system (--restart).
  bool restartRequested = false;
};

}  // namespace tarvo
