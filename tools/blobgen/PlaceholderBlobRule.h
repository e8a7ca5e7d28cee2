// The rule that generates the placeholder profile blob file. The real blob
// bytes are the drive maker's and are not published; the placeholder has the
// right size and a reproducible content, so a build without the real file
// still carries a complete blob area.
//
// Byte n of the area (0 <= n < 20,728) is bits 24-31 of x(n + 1), where
// x(0) = 0x54617276 and x(k + 1) = (1,664,525 * x(k) + 1,013,904,223) mod 2^32.
#pragma once

#include <cstdint>

namespace tarvo::blobgen {

inline constexpr std::uint32_t kPlaceholderStart = 0x54617276;

class PlaceholderBlobRule {
 public:
  std::uint8_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<std::uint8_t>(state_ >> 24);
  }

 private:
  std::uint32_t state_ = kPlaceholderStart;
};

}  // namespace tarvo::blobgen
