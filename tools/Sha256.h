// SHA-256 (FIPS 180-4), for reporting the digest of a restored image.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tarvo::pack {

class Sha256 {
 public:
  Sha256();
  void Update(const std::uint8_t* data, std::size_t size);
  std::array<std::uint8_t, 32> Finish();

 private:
  void Compress(const std::uint8_t* chunk);

  std::uint32_t state_[8];
  std::uint8_t buffer_[64];
  std::size_t buffered_ = 0;
  std::uint64_t totalBytes_ = 0;
};

// Lower-case hexadecimal digest of `size` bytes.
std::string Sha256Hex(const std::uint8_t* data, std::size_t size);

}  // namespace tarvo::pack
