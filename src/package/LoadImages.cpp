/*
 * Runs the start-up sequence on the package: format check, scan for and read of the digest
 * records, header digest, restoration, then each restored image against its record. The records
 * must be read before restoration because it overwrites the bytes that hold them. DescribeDamage
 * turns the result into one line.
 */
#include "package/LoadImages.h"

#include <optional>

#include "package/DigestRecordScan.h"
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
    case DigestState::kMissing:
      return "missing";
    case DigestState::kMatches:
      return "matches";
    case DigestState::kMismatch:
      return "mismatch";
  }
  // Reached only for a value outside the enumerators, which reads as not checked.
  return "not checked";
}

ImageLoadResult LoadImages(PackageBlock& block, const PackageSettings& settings) {
  ImageLoadResult result;
  result.images = settings.HOW_MANY_BIN;
  result.check = CheckPackage(block, settings);
  if (!result.check.Ok()) return result;

  // The records lie in bytes the restoration overwrites: look for them first.
  result.recordsFound = CarriesDigestRecords(block);
  std::optional<ImageDigestRecord> recorded[kMaxImages];
  for (int n = 1; n <= result.images; ++n)
    recorded[n - 1] = ReadImageDigest(block.ImageArea() + block.BinStart(n));
  const Sha256Digest header = HeaderDigest(block);
  result.restored = RestoreImages(block, settings);
  if (!result.restored) return result;

  if (!result.recordsFound) {
    // An older package: nothing to compare with.
    result.header = DigestState::kAbsent;
    for (int n = 1; n <= result.images; ++n) result.digest[n - 1] = DigestState::kAbsent;
    return result;
  }
  // Stays missing until a record is read. It becomes matches when a record's header digest agrees,
  // and mismatch once any record disagrees. A later match never clears a mismatch.
  result.header = DigestState::kMissing;
  for (int n = 1; n <= result.images; ++n) {
    DigestState& state = result.digest[n - 1];
    const std::optional<ImageDigestRecord>& record = recorded[n - 1];
    if (!record) {
      state = DigestState::kMissing;
      // Only the first image without a record is kept: with images 2 and 4 missing, missing is 2.
      if (result.missing == 0) result.missing = n;
      continue;
    }
    if (record->header != header) {
      result.header = DigestState::kMismatch;
    } else if (result.header != DigestState::kMismatch) {
      result.header = DigestState::kMatches;
    }
    const Sha256Digest actual =
        Sha256Of(block.ImageArea() + block.BinStart(n), static_cast<std::size_t>(block.BinSize(n)));
    state = actual == record->image ? DigestState::kMatches : DigestState::kMismatch;
    if (state == DigestState::kMismatch && result.mismatch == 0) result.mismatch = n;
  }
  return result;
}

std::string DescribeDamage(const ImageLoadResult& load) {
  // Causes are tried in a fixed order. A header mismatch is reported before any image's, because a
  // changed table also moves or resizes the images.
  if (!load.check.Ok()) return DescribePackageProblem(load.check);
  if (load.recordsFound && load.images == 0)
    return "the package carries digest records but no image (HOW_MANY_BIN 0)";
  // A changed image table also moves or resizes the images: say the cause.
  if (load.header == DigestState::kMismatch)
    return "the rules, settings or image table differ from those recorded when it was packed";
  if (load.missing != 0) {
    return "image " + std::to_string(load.missing) +
           " has no whole digest record where it starts, though the package carries digest "
           "records";
  }
  if (load.mismatch != 0)
    return "image " + std::to_string(load.mismatch) + " differs from the image that was packed";
  return "";
}

}  // namespace tarvo
