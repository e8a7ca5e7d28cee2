// The images at start-up: the format check, the digest records the packaging
// tool wrote, the restoration, and each restored image and the header against
// its record. A package that fails any of these must not reach a drive.
#pragma once

#include <string>
#include <string_view>

#include "package/PackageBlock.h"
#include "package/PackageCheck.h"
#include "package/PackageSettings.h"

namespace tarvo {

enum class DigestState {
  kNotChecked,  // the image was not restored (the package failed its check)
  kAbsent,      // the package carries no record at all: loads as it always did
  kMissing,     // the package carries records, but none whole where this image starts
  kMatches,
  kMismatch,
};

// "not checked", "absent", "missing", "matches", "mismatch".
std::string_view DigestStateName(DigestState state);

struct ImageLoadResult {
  PackageCheckResult check;
  int images = 0;  // HOW_MANY_BIN
  bool restored = false;
  // Something resembling a record's marker lies in the head slots or the
  // image area: every image must then have a whole record.
  bool recordsFound = false;
  DigestState digest[kMaxImages] = {};
  // The header fields the records cover, against the records found where the
  // images start: kMismatch when any of them differs; kMissing when records
  // were found but none where an image starts.
  DigestState header = DigestState::kNotChecked;
  int mismatch = 0;  // the first image whose digest does not match, 0 for none
  int missing = 0;   // the first image without its record, 0 for none

  // No image at all: "No F/W in executable !".
  bool Empty() const { return check.Ok() && images == 0 && !recordsFound; }
  // Images that lie outside the format, or a package that is not what was
  // packed.
  bool Damaged() const {
    return !check.Ok() || (recordsFound && images == 0) || mismatch != 0 || missing != 0 ||
           header == DigestState::kMismatch;
  }
  bool Usable() const { return !Empty() && !Damaged(); }
};

// Checks and restores the images of `block` in place (once: see
// RestoreImages). A package that fails its check is left untouched.
ImageLoadResult LoadImages(PackageBlock& block, const PackageSettings& settings);

// Why a damaged package is damaged, as one English line ("image 2 differs
// from the image that was packed"); empty for a package that is not damaged.
std::string DescribeDamage(const ImageLoadResult& load);

}  // namespace tarvo
