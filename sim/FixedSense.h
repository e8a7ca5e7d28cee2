// Fixed-format sense data (response code 70h), as the drives return it.
#pragma once

#include <cstdint>
#include <cstring>

namespace tarvo::sim {

inline constexpr std::size_t kFixedSenseSize = 18;

inline void FillFixedSense(std::uint8_t (&sense)[kFixedSenseSize], std::uint8_t key,
                           std::uint8_t asc, std::uint8_t ascq) {
  std::memset(sense, 0, sizeof sense);
  sense[0] = 0x70;
  sense[2] = key & 0x0F;
  sense[7] = kFixedSenseSize - 8;  // additional sense length
  sense[12] = asc;
  sense[13] = ascq;
}

}  // namespace tarvo::sim
