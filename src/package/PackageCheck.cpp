/*
 * Validates the image table that the package block describes against the settings' image count,
 * and turns the outcome into one line of English. CheckPackage stops at the first fault it meets
 * and reports the image at fault, and for an overlap it also reports the earlier image.
 * DescribePackageProblem only formats a result that CheckPackage returned.
 */
#include "package/PackageCheck.h"

#include <cstdint>

#include "package/ImageCodec.h"

namespace tarvo {

PackageCheckResult CheckPackage(const PackageBlock& block, const PackageSettings& settings) {
  // This test comes before the count is used, so the fixed arrays below are never indexed past
  // their end; the result names no image.
  if (settings.HOW_MANY_BIN > kMaxImages) return {PackageFault::kTooManyImages, 0, 0};
  const int count = settings.HOW_MANY_BIN;
  std::int64_t start[kMaxImages];
  std::int64_t end[kMaxImages];
  for (int i = 0; i < count; ++i) {
    start[i] = block.BinStart(i + 1);
    const std::int64_t size = block.BinSize(i + 1);
    // The end is summed in 64 bits, and each image covers the half-open range [start, end).
    end[i] = start[i] + size;
    // A negative size is also below the minimum, so it is reported as too short, before the area
    // test runs.
    if (size < static_cast<std::int64_t>(kMinImageSize)) {
      return {PackageFault::kImageTooShort, i + 1, 0};
    }
    if (start[i] < 0 || end[i] > static_cast<std::int64_t>(kImageAreaSize)) {
      return {PackageFault::kImageOutsideArea, i + 1, 0};
    }
    // Checked here, before any prompt, so that no image is refused only once
    // the update has begun.
    if (size != kVendorPathImageSize && size % kVerifiedPathBlockSize != 0) {
      return {PackageFault::kImageNotWholeBlocks, i + 1, 0};
    }
    for (int k = 0; k < i; ++k) {
      // Two half-open ranges overlap only when each one starts before the other ends. For example,
      // image 1 at 0 with size 4096 and image 2 at 4096 do not overlap, because 4096 < 4096 is
      // false.
      if (start[i] < end[k] && start[k] < end[i])
        return {PackageFault::kImagesOverlap, i + 1, k + 1};
    }
  }
  return {};
}

std::string DescribePackageProblem(const PackageCheckResult& result) {
  const std::string image = "image " + std::to_string(result.image);
  switch (result.fault) {
    case PackageFault::kNone:
      return "the package is usable";
    case PackageFault::kTooManyImages:
      return "HOW_MANY_BIN is above 4";
    case PackageFault::kImageTooShort:
      return image + " is shorter than " + std::to_string(kMinImageSize) + " bytes";
    case PackageFault::kImageOutsideArea:
      return image + " lies outside the 2 MiB image area";
    case PackageFault::kImagesOverlap:
      return image + " overlaps image " + std::to_string(result.otherImage);
    case PackageFault::kImageNotWholeBlocks:
      return image + " is not a whole number of " + std::to_string(kVerifiedPathBlockSize) +
             "-byte blocks";
  }
  return "unknown fault";
}

}  // namespace tarvo
