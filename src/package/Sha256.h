// SHA-256 (FIPS 180-4): the digests that show a restored image is the one
// that was packed, and the digests the tools report.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tarvo {

using Sha256Digest = std::array<std::uint8_t, 32>;

class Sha256 {
 public:
  Sha256();
  void Update(const std::uint8_t* data, std::size_t size);
  Sha256Digest Finish();

 private:
  void Compress(const std::uint8_t* chunk);

  std::uint32_t state_[8];
  std::uint8_t buffer_[64];
  std::size_t buffered_ = 0;
  std::uint64_t totalBytes_ = 0;
};

// The digest of `size` bytes.
Sha256Digest Sha256Of(const std::uint8_t* data, std::size_t size);

// Lower-case hexadecimal form of a digest, and the digest of `size` bytes in it.
std::string HexOf(const Sha256Digest& digest);
std::string Sha256Hex(const std::uint8_t* data, std::size_t size);

}  // namespace tarvo
