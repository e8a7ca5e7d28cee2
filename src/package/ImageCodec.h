// How an image is stored in the package and turned back into the real image.
// Shared by the program (restoration) and the packaging tool (storing), so
// that both sides always agree on the head mask and the exchange span.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvo {

// Every byte of a head slot is the image byte combined with this mask.
inline constexpr std::uint8_t kHeadMask = 0xA5;
inline constexpr std::size_t kHeadBytes = 1024;
// S: this many bytes at the image's start change place, mirrored, with as
// many at its end.
inline constexpr std::size_t kExchangeSpan = 2048;
// Shorter images would make the two exchanged spans overlap.
inline constexpr std::size_t kMinImageSize = 2 * kExchangeSpan;

static_assert(kExchangeSpan >= kHeadBytes, "the restored head must end up inside the far span");

// Restores one stored image in place: its first 1024 bytes come from the
// head slot (unmasked), then the mirror exchange runs. size >= kMinImageSize.
void RestoreImage(std::uint8_t* image, std::size_t size, const std::uint8_t* headSlot);

// The inverse for a real image of size >= kMinImageSize: writes its stored
// form to `stored` (size bytes) and its masked head to `headSlot`. The first
// 1024 bytes of the stored form are not needed for restoration and are
// written as zeros.
void StoreImage(const std::uint8_t* image, std::size_t size, std::uint8_t* stored,
                std::uint8_t* headSlot);

}  // namespace tarvo
