#include "package/LoadImages.h"

#include <optional>

#include "package/ImageDigest.h"
#include "package/RestoreImages.h"
#include "package/Sha256.h"

namespace tarvo {

std::string_view DigestStateName(DigestState state) {
  switch (state) {
    case DigestState::kNotChecked:
      return "not checked";
    case DigestState::kAbsent:
      return "absent";
    case DigestState::kMatches:
      return "matches";
    case DigestState::kMismatch:
      return "mismatch";
  }
  return "not checked";
}

ImageLoadResult LoadImages(PackageBlock& block, const PackageSettings& settings) {
  ImageLoadResult result;
  result.images = settings.HOW_MANY_BIN;
  result.check = CheckPackage(block, settings);
  if (!result.check.Ok()) return result;

  // The records lie in bytes the restoration overwrites: read them first.
  std::optional<Sha256Digest> recorded[kMaxImages];
  for (int n = 1; n <= result.images; ++n)
    recorded[n - 1] = ReadImageDigest(block.ImageArea() + block.BinStart(n));
  result.restored = RestoreImages(block, settings);
  if (!result.restored) return result;

  for (int n = 1; n <= result.images; ++n) {
    DigestState& state = result.digest[n - 1];
    if (!recorded[n - 1]) {
      state = DigestState::kAbsent;
      continue;
    }
    const Sha256Digest actual =
        Sha256Of(block.ImageArea() + block.BinStart(n), static_cast<std::size_t>(block.BinSize(n)));
    state = actual == *recorded[n - 1] ? DigestState::kMatches : DigestState::kMismatch;
    if (state == DigestState::kMismatch && result.mismatch == 0) result.mismatch = n;
  }
  return result;
}

}  // namespace tarvo
