// Guards the restoration and every later use of the images against a package
// block whose image table lies outside the format.
#pragma once

#include <cstdint>
#include <string>

#include "package/PackageBlock.h"
#include "package/PackageSettings.h"

namespace tarvo {

// The download paths' units: an image of exactly this size goes through the
// vendor download commands in 4 KB blocks, every other one through the buffer
// commands in whole 2 KB blocks.
inline constexpr std::int32_t kVendorPathImageSize = 131072;
inline constexpr std::int32_t kVerifiedPathBlockSize = 2048;

enum class PackageFault {
  kNone,
  kTooManyImages,     // HOW_MANY_BIN above 4
  kImageTooShort,     // shorter than two exchange spans (or negative)
  kImageOutsideArea,  // starts before or ends after the image area
  kImagesOverlap,
  kImageNotWholeBlocks,  // the download would refuse it: not whole 2 KB blocks
};

struct PackageCheckResult {
  PackageFault fault = PackageFault::kNone;
  int image = 0;       // the image at fault (1 to 4), 0 for kTooManyImages
  int otherImage = 0;  // for kImagesOverlap: the earlier image it overlaps
  bool Ok() const { return fault == PackageFault::kNone; }
};

// Checks images 1 to HOW_MANY_BIN as they are described in the block now.
// HOW_MANY_BIN 0 is a valid (empty) package.
PackageCheckResult CheckPackage(const PackageBlock& block, const PackageSettings& settings);

// One English line naming the problem, e.g. "image 2 overlaps image 1".
std::string DescribePackageProblem(const PackageCheckResult& result);

}  // namespace tarvo
