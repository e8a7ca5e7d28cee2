// Firmware images of the simulated drive.
//
// An image starts with a 16-byte header:
//   bytes 0-3    magic "TSIM"
//   bytes 4-7    the revision the drive reports once it runs the image
//   bytes 8-11   the image's length in bytes, big-endian
//   bytes 12-15  CRC-32 (as in zlib) of the whole image with these four bytes
//                taken as zero, big-endian
// and the rest is filler. The drive runs an image only when all four hold for
// exactly the bytes it programmed; any other content leaves it dead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::sim {

inline constexpr std::size_t kSimImageHeaderSize = 16;

// True for a revision an image can carry: four printable characters.
bool IsSimRevision(std::string_view revision);

// An image of `size` bytes (at least the header) carrying `revision`; the
// filler follows from `pattern`. Empty when the arguments cannot make an image.
std::vector<std::uint8_t> MakeSimImage(std::string_view revision, std::uint32_t size,
                                       std::uint32_t pattern);

// Writes the revision of a runnable image into *revision (4 characters, no
// allocation) and returns true; false when the drive could not run the bytes.
bool SimImageRevision(const std::uint8_t* data, std::size_t size, char revision[4]);

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);

}  // namespace tarvo::sim
