// The images at start-up: the format check, the digests the packaging tool
// recorded, the restoration, and each restored image against its digest. A
// package that fails any of these must not reach a drive.
#pragma once

#include <string_view>

#include "package/PackageBlock.h"
#include "package/PackageCheck.h"
#include "package/PackageSettings.h"

namespace tarvo {

enum class DigestState {
  kNotChecked,  // the image was not restored (the package failed its check)
  kAbsent,      // no digest recorded: loads as it always did
  kMatches,
  kMismatch,
};

// "not checked", "absent", "matches", "mismatch".
std::string_view DigestStateName(DigestState state);

struct ImageLoadResult {
  PackageCheckResult check;
  int images = 0;  // HOW_MANY_BIN
  bool restored = false;
  DigestState digest[kMaxImages] = {};
  int mismatch = 0;  // the first image whose digest does not match, 0 for none

  // No image at all: "No F/W in executable !".
  bool Empty() const { return check.Ok() && images == 0; }
  // Images that lie outside the format or differ from what was packed.
  bool Damaged() const { return !check.Ok() || mismatch != 0; }
  bool Usable() const { return !Empty() && !Damaged(); }
};

// Checks and restores the images of `block` in place (once: see
// RestoreImages). A package that fails its check is left untouched.
ImageLoadResult LoadImages(PackageBlock& block, const PackageSettings& settings);

}  // namespace tarvo
