// The profile blob area: the blobs of every profile group, back to back. The
// bytes are the drive maker's data for its controller, embedded at build time
// from a blob file (a placeholder unless a real one is configured).
#pragma once

#include <cstdint>

#include "device/FlashProfileTable.h"

namespace tarvo {

extern const std::uint8_t kProfileBlobArea[kProfileBlobAreaSize];

// True when the embedded blob file is the generated placeholder.
extern const bool kProfileBlobIsPlaceholder;

}  // namespace tarvo
