#include "package/ImageDigest.h"

#include <cstring>

namespace tarvo {

void WriteImageDigest(std::uint8_t* storedImage, const Sha256Digest& digest) {
  std::memcpy(storedImage, kImageDigestMarker.data(), kImageDigestMarker.size());
  storedImage[kImageDigestMarker.size()] = 0;
  std::memcpy(storedImage + kImageDigestMarker.size() + 1, digest.data(), digest.size());
}

std::optional<Sha256Digest> ReadImageDigest(const std::uint8_t* storedImage) {
  if (std::memcmp(storedImage, kImageDigestMarker.data(), kImageDigestMarker.size()) != 0 ||
      storedImage[kImageDigestMarker.size()] != 0) {
    return std::nullopt;
  }
  Sha256Digest digest;
  std::memcpy(digest.data(), storedImage + kImageDigestMarker.size() + 1, digest.size());
  return digest;
}

}  // namespace tarvo
