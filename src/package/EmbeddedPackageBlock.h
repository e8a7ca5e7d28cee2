// The package block carried inside this program's own file.
#pragma once

#include "package/PackageBlock.h"

namespace tarvo {

// The program's block: initialised, writable data that the packaging tool
// rewrites in the program file. Restoration changes its image area in place.
PackageBlock EmbeddedPackageBlock();

}  // namespace tarvo
