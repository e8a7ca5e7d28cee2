/*
 * Writes and reads the digest record that sits at the start of a stored image, and digests the
 * covered header range as it now stands.
 */
#include "package/ImageDigest.h"

#include <cstring>

namespace tarvo {

Sha256Digest HeaderDigest(const PackageBlock& block) {
  return Sha256Of(block.Data() + kCoveredHeaderOffset, kCoveredHeaderSize);
}

void WriteImageDigest(std::uint8_t* storedImage, const ImageDigestRecord& record) {
  std::memcpy(storedImage, kImageDigestMarker.data(), kImageDigestMarker.size());
  // The marker's NUL is written and, on reading, demanded, so a longer text that only begins with
  // the marker does not count as a record.
  storedImage[kImageDigestMarker.size()] = 0;
  std::memcpy(storedImage + kImageDigestOffset, record.image.data(), record.image.size());
  std::memcpy(storedImage + kHeaderDigestOffset, record.header.data(), record.header.size());
}

std::optional<ImageDigestRecord> ReadImageDigest(const std::uint8_t* storedImage) {
  if (std::memcmp(storedImage, kImageDigestMarker.data(), kImageDigestMarker.size()) != 0 ||
      storedImage[kImageDigestMarker.size()] != 0) {
    return std::nullopt;
  }
  ImageDigestRecord record;
  std::memcpy(record.image.data(), storedImage + kImageDigestOffset, record.image.size());
  std::memcpy(record.header.data(), storedImage + kHeaderDigestOffset, record.header.size());
  return record;
}

}  // namespace tarvo
