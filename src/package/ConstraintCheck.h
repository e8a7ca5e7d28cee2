// Decides per detected drive whether the package may update it, and with which
// image: the first accepting rule of the first accepting group wins.
#pragma once

#include <cstdint>

#include "package/PackageBlock.h"
#include "package/PackageSettings.h"
#include "records/DriveRecord.h"

namespace tarvo {

// Why the rules do not accept a drive.
enum class ConstraintRefusal : std::uint8_t {
  kNone,               // accepted
  kNotIdentified,      // its identity was not read (IdentityRead): never a target
  kAnotherModel,       // no rule names its vendor and product
  kRevisionOutside,    // a rule names its model, but no rule takes its revision
  kCollationDisagrees  // the locale's order and the plain character order differ on it
};

struct ConstraintVerdict {
  bool matched = false;
  std::uint16_t imageIndex = 0;  // 0-based, when matched
  bool alreadyCurrent = false;   // when matched
  ConstraintRefusal refusal = ConstraintRefusal::kNone;
};

// The rules' verdict on one present drive. Texts are compared twice: with
// the platform's locale-aware comparison and in plain character (byte)
// order. The drive is accepted only when both orders give the same verdict
// (the same image); where they differ it is refused, so that a locale can
// narrow what the plain order accepts but never widen it. A drive whose
// identity was not read is refused whatever the rules say.
ConstraintVerdict JudgeDrive(const PackageBlock& block, const PackageSettings& settings,
                             const DriveRecord& record);

// Writes `matched`, and for matched drives `imageIndex` and `alreadyCurrent`,
// into records[0] to records[count - 1], from JudgeDrive. Groups 1 to
// HOW_MANY_BIN are consulted (never more than the table's four).
void CheckFirmwareConstraints(const PackageBlock& block, const PackageSettings& settings,
                              DriveRecord* records, int count);

}  // namespace tarvo
