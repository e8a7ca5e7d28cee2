// Turns the stored images of the package back into the real images, in place.
#pragma once

#include "package/PackageBlock.h"
#include "package/PackageSettings.h"

namespace tarvo {

// Restores images 1 to HOW_MANY_BIN, each from its own head slot, with
// BIN_START and BIN_SIZE read from the block now. Runs once: a second call
// would not give the real images back. A package that CheckPackage rejects is
// left untouched and the result is false.
bool RestoreImages(PackageBlock& block, const PackageSettings& settings);

}  // namespace tarvo
