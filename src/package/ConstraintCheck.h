// Decides per detected drive whether the package may update it, and with which
// image: the first accepting rule of the first accepting group wins.
#pragma once

#include "package/PackageBlock.h"
#include "package/PackageSettings.h"
#include "records/DriveRecord.h"

namespace tarvo {

// Writes `matched`, and for matched drives `imageIndex` and `alreadyCurrent`,
// into records[0] to records[count - 1]. Groups 1 to HOW_MANY_BIN are
// consulted (never more than the table's four). Texts are compared with the
// platform's locale-aware comparison.
void CheckFirmwareConstraints(const PackageBlock& block, const PackageSettings& settings,
                              DriveRecord* records, int count);

}  // namespace tarvo
