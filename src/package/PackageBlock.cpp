#include "package/PackageBlock.h"

#include <cstring>

#include "package/DecimalText.h"

namespace tarvo {

std::string_view PackageBlock::Text(std::size_t offset, std::size_t width) const {
  const char* text = reinterpret_cast<const char*>(data_ + offset);
  const void* nul = std::memchr(text, 0, width);
  std::size_t length = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : width;
  return std::string_view(text, length);
}

// The ten digits are followed by the entry's NUL; the conversion never reads
// past the entry.
std::int32_t PackageBlock::BinStart(int n) const {
  return ParseDecimal(data_ + BinStartDigitsOffset(n), kNumberDigits + 1);
}

std::int32_t PackageBlock::BinSize(int n) const {
  return ParseDecimal(data_ + BinSizeDigitsOffset(n), kNumberDigits + 1);
}

}  // namespace tarvo
