// Whether a drive, re-identified after its download, confirms the update:
// only a drive that reports exactly the image's new revision does.
#pragma once

#include <string>
#include <string_view>

#include "records/DriveRecord.h"

namespace tarvo {

// The revision the drive's record holds, and the image's NEW_FW value, are
// compared character for character over the four characters a revision has,
// the padding blanks of either left out. An empty new revision confirms
// nothing.
bool ReportsRevision(const DriveRecord& after, std::string_view newFw);

// What the log and the notice say of an update the drive did not confirm:
// "failed: the drive does not answer after the download", "failed: the drive
// still reports revision B100 after the download", or "failed: the drive
// reports revision BOOT after the download, not B1ZZ" (or "reports no
// revision").
std::string NotConfirmedResult(const DriveRecord& after, std::string_view revisionBefore,
                               std::string_view newFw, bool answered);

}  // namespace tarvo
