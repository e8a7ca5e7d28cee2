/*
 * Restores images 1 to HOW_MANY_BIN in place, but only for a package that passes CheckPackage.
 */
#include "package/RestoreImages.h"

#include <cstddef>

#include "package/ImageCodec.h"
#include "package/PackageCheck.h"

namespace tarvo {

bool RestoreImages(PackageBlock& block, const PackageSettings& settings) {
  if (!CheckPackage(block, settings).Ok()) return false;
  for (int i = 0; i < settings.HOW_MANY_BIN; ++i) {
    // The check above has refused negative starts and sizes and any range past the area, so these
    // size_t casts and the pointer sums stay inside the image area.
    const auto start = static_cast<std::size_t>(block.BinStart(i + 1));
    const auto size = static_cast<std::size_t>(block.BinSize(i + 1));
    RestoreImage(block.ImageArea() + start, size, block.HeadSlot(i + 1));
  }
  return true;
}

}  // namespace tarvo
