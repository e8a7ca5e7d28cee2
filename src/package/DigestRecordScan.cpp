#include "package/DigestRecordScan.h"

#include <cstring>
#include <iterator>

#include "package/ImageDigest.h"

namespace tarvo {

namespace {

// The marker with its NUL, byte by byte.
constexpr std::uint8_t MarkerByte(std::size_t j) {
  return j < kImageDigestMarker.size() ? static_cast<std::uint8_t>(kImageDigestMarker[j]) : 0;
}

constexpr std::size_t kMatchesNeeded = kImageDigestMarkerSize - kMarkerBytesThatMayDiffer;

// Places in the marker of letters that appear there once ("T", "R", "V", "O",
// "I", "M", "G", "E", "S"). One more than the bytes that may differ: a marker
// that still counts has at least one of them unchanged, so only the places
// where one of these letters stands need a closer look, and memchr finds
// those fast (image areas hold long runs of zeros).
constexpr std::size_t kAnchors[] = {0, 2, 3, 4, 6, 7, 9, 10, 12};
static_assert(std::size(kAnchors) == kMarkerBytesThatMayDiffer + 1);
static_assert(MarkerByte(0) == 'T' && MarkerByte(12) == 'S', "the anchors follow the marker text");

}  // namespace

bool ResemblesDigestMarker(const std::uint8_t* at) {
  std::size_t matches = 0;
  for (std::size_t j = 0; j < kImageDigestMarkerSize; ++j) matches += at[j] == MarkerByte(j);
  return matches >= kMatchesNeeded;
}

bool CarriesDigestRecords(const PackageBlock& block) {
  // Head slots and image area are one run of bytes up to the block's end; a
  // marker may begin at any of its first `places` bytes.
  const std::uint8_t* data = block.Data() + kHeadSlotsOffset;
  const std::size_t places = kPackageBlockSize - kHeadSlotsOffset - kImageDigestMarkerSize + 1;
  for (const std::size_t j : kAnchors) {
    // The letter at place p of the data stands at data[p + j].
    const std::uint8_t* from = data + j;
    const std::uint8_t* const end = data + places + j;
    while (from < end) {
      const void* hit = std::memchr(from, MarkerByte(j), static_cast<std::size_t>(end - from));
      if (hit == nullptr) break;
      const auto* at = static_cast<const std::uint8_t*>(hit);
      if (ResemblesDigestMarker(at - j)) return true;
      from = at + 1;
    }
  }
  return false;
}

}  // namespace tarvo
