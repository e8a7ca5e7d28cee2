// SHA-256 (FIPS 180-4), for reporting a simulated drive's flash contents.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarvo::sim {

// Lower-case hexadecimal digest of the bytes.
std::string Sha256Hex(const std::uint8_t* data, std::size_t size);

}  // namespace tarvo::sim
