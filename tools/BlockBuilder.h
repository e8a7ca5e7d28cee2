// Builds a package block from a description: the shipped contents with every
// given text and setting written in, and the images stored with their rules.
#pragma once

#include <cstdint>
#include <vector>

#include "PackageDescription.h"

namespace tarvo::pack {

// Reads the image files and returns the 2,103,396-byte block. Throws
// PackError for an image the program could not use: unreadable, shorter than
// two exchange spans, not whole 2 KB blocks, outside the 2 MiB image area or
// overlapping another image.
std::vector<std::uint8_t> BuildBlock(const PackageDescription& description);

}  // namespace tarvo::pack
