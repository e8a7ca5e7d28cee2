// The decimal conversion the package's settings are read with: leading
// blanks, an optional sign, then digits; anything else ends the number, and
// text without digits reads 0.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvo {

// Reads at most `length` bytes and stops early at a NUL. Values beyond the
// 32-bit range saturate.
std::int32_t ParseDecimal(const std::uint8_t* text, std::size_t length);

}  // namespace tarvo
