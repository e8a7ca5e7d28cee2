// Digests of flash contents and images: the packaging tool's SHA-256, so that
// both report the same digest for the same bytes.
#pragma once

#include "tools/Sha256.h"

namespace tarvo::sim {

using pack::Sha256Hex;

}  // namespace tarvo::sim
