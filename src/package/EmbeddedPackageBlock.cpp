#include "package/EmbeddedPackageBlock.h"

#include <cstdint>

namespace tarvo {

// Defined in the source generated at build time from the shipped contents.
// Its initialiser is not visible here, so no read of it can be folded into a
// constant: every read sees what the program file holds.
extern std::uint8_t gEmbeddedPackageBlock[kPackageBlockSize];

PackageBlock EmbeddedPackageBlock() {
  return PackageBlock(gEmbeddedPackageBlock);
}

}  // namespace tarvo
