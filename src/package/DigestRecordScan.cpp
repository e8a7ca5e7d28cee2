#include "package/DigestRecordScan.h"

#include <bit>
#include <cstring>

#include "package/ImageDigest.h"

namespace tarvo {

namespace {

static_assert(kImageDigestMarkerSize == 20, "the comparison below takes 8 + 8 + 4 bytes");

std::uint64_t Load(const std::uint8_t* at, std::size_t bytes) {
  std::uint64_t value = 0;
  std::memcpy(&value, at, bytes);
  return value;
}

// How many of the bytes differ between two words.
int DifferingBytes(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  const std::uint64_t x = a ^ b;
  // The high bit of each byte is set where that byte of x is not zero; the
  // sum cannot carry into the next byte.
  return std::popcount((((x & kLow7) + kLow7) | x) & ~kLow7);
}

struct MarkerWords {
  std::uint64_t w0, w1, w2;
};

MarkerWords Words(const std::uint8_t* at) {
  return {Load(at, 8), Load(at + 8, 8), Load(at + 16, 4)};
}

const MarkerWords& Marker() {
  static const MarkerWords marker = [] {
    std::uint8_t bytes[kImageDigestMarkerSize] = {};
    std::memcpy(bytes, kImageDigestMarker.data(), kImageDigestMarker.size());
    return Words(bytes);
  }();
  return marker;
}

}  // namespace

bool ResemblesDigestMarker(const std::uint8_t* at) {
  const MarkerWords& m = Marker();
  const MarkerWords w = Words(at);
  const int differing =
      DifferingBytes(w.w0, m.w0) + DifferingBytes(w.w1, m.w1) + DifferingBytes(w.w2, m.w2);
  return differing <= static_cast<int>(kMarkerBytesThatMayDiffer);
}

bool CarriesDigestRecords(const PackageBlock& block) {
  // Head slots and image area are one run of bytes up to the block's end.
  const std::uint8_t* at = block.Data() + kHeadSlotsOffset;
  const std::uint8_t* last = block.Data() + kPackageBlockSize - kImageDigestMarkerSize;
  for (; at <= last; ++at) {
    if (ResemblesDigestMarker(at)) return true;
  }
  return false;
}

}  // namespace tarvo
