// The digest record of a stored image. Restoration replaces the first 1024
// bytes of every stored image with its head slot, so those bytes carry
// nothing of the image: the packaging tool keeps there a marker text, the
// SHA-256 of the real image and the SHA-256 of the header fields that decide
// which image goes to which drive and where each image lies. A package
// without any record (an older package, another packaging step) loads as
// before; one that carries records must carry a whole one for every image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "package/ImageCodec.h"
#include "package/PackageBlock.h"
#include "package/Sha256.h"

namespace tarvo {

inline constexpr std::string_view kImageDigestMarker = "TARVO IMAGE SHA-256";
// The marker with its NUL, the image's digest, the header's digest.
inline constexpr std::size_t kImageDigestMarkerSize = kImageDigestMarker.size() + 1;
inline constexpr std::size_t kImageDigestOffset = kImageDigestMarkerSize;
inline constexpr std::size_t kHeaderDigestOffset = kImageDigestOffset + 32;
inline constexpr std::size_t kImageDigestRecordSize = kHeaderDigestOffset + 32;
static_assert(kImageDigestRecordSize <= kHeadBytes, "the record must lie in the replaced bytes");

// The header bytes the record covers: the constraint table (its marker and
// all four groups of rules) and the settings strings (every one-character
// setting, HOW_MANY_BIN, BIN_START, BIN_SIZE and NEW_FW of all four images,
// each with its key and padding): one range, block offsets 0x0DE to 0x863.
inline constexpr std::size_t kCoveredHeaderOffset = kConstraintTableOffset;
inline constexpr std::size_t kCoveredHeaderSize = kConstraintTableSize + kSettingsSize;
static_assert(kCoveredHeaderOffset + kCoveredHeaderSize == kHeadSlotsOffset,
              "the covered range ends where the head slots begin");

struct ImageDigestRecord {
  Sha256Digest image;   // of the restored image
  Sha256Digest header;  // of the covered header bytes
  bool operator==(const ImageDigestRecord&) const = default;
};

// The digest of the covered header bytes as the block holds them now.
Sha256Digest HeaderDigest(const PackageBlock& block);

// Writes the record at the start of a stored image (at least kHeadBytes long).
void WriteImageDigest(std::uint8_t* storedImage, const ImageDigestRecord& record);

// The record at the start of a stored image; none unless the marker and its
// NUL are there exactly. Must be read before the image is restored.
std::optional<ImageDigestRecord> ReadImageDigest(const std::uint8_t* storedImage);

}  // namespace tarvo
