#include "package/ImageCodec.h"

#include <cstring>
#include <utility>

namespace tarvo {

namespace {
void MirrorExchange(std::uint8_t* p, std::size_t size) {
  for (std::size_t j = 0; j < kExchangeSpan; ++j) std::swap(p[j], p[size - 1 - j]);
}
}  // namespace

void RestoreImage(std::uint8_t* image, std::size_t size, const std::uint8_t* headSlot) {
  for (std::size_t j = 0; j < kHeadBytes; ++j) image[j] = headSlot[j] ^ kHeadMask;
  MirrorExchange(image, size);
}

void StoreImage(const std::uint8_t* image, std::size_t size, std::uint8_t* stored,
                std::uint8_t* headSlot) {
  // The exchange is its own inverse for images of at least two spans.
  std::memcpy(stored, image, size);
  MirrorExchange(stored, size);
  for (std::size_t j = 0; j < kHeadBytes; ++j) headSlot[j] = stored[j] ^ kHeadMask;
  std::memset(stored, 0, kHeadBytes);
}

}  // namespace tarvo
