// The digest record of a stored image. Restoration replaces the first 1024
// bytes of every stored image with its head slot, so those bytes carry
// nothing of the image: the packaging tool keeps there a marker text and the
// SHA-256 of the real image. A stored image without the marker (an older
// package, another packaging step) has no digest and loads as before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "package/ImageCodec.h"
#include "package/Sha256.h"

namespace tarvo {

inline constexpr std::string_view kImageDigestMarker = "TARVO IMAGE SHA-256";
// The marker with its NUL, then the 32 digest bytes.
inline constexpr std::size_t kImageDigestRecordSize = kImageDigestMarker.size() + 1 + 32;
static_assert(kImageDigestRecordSize <= kHeadBytes, "the record must lie in the replaced bytes");

// Writes the record at the start of a stored image (at least kHeadBytes long).
void WriteImageDigest(std::uint8_t* storedImage, const Sha256Digest& digest);

// The digest recorded at the start of a stored image; none without the marker.
// Must be read before the image is restored.
std::optional<Sha256Digest> ReadImageDigest(const std::uint8_t* storedImage);

}  // namespace tarvo
