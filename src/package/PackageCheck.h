// Guards the restoration and every later use of the images against a package
// block whose image table lies outside the format.
#pragma once

#include <string>

#include "package/PackageBlock.h"
#include "package/PackageSettings.h"

namespace tarvo {

enum class PackageFault {
  kNone,
  kTooManyImages,     // HOW_MANY_BIN above 4
  kImageTooShort,     // shorter than two exchange spans (or negative)
  kImageOutsideArea,  // starts before or ends after the image area
  kImagesOverlap,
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
