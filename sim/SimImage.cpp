/*
 * Builds and checks simulated firmware images. MakeSimImage writes the header, fills the rest from
 * a xorshift32 generator seeded from pattern, and stores the CRC last. SimImageRevision accepts
 * bytes only when magic, length, CRC and revision all hold. Both compute the CRC through ImageCrc,
 * which chains three Crc32 calls so that the CRC field counts as zero.
 */
#include "SimImage.h"

#include <array>
#include <cstring>

namespace tarvo::sim {

namespace {
constexpr std::uint8_t kMagic[4] = {'T', 'S', 'I', 'M'};
constexpr std::size_t kCrcAt = 12;

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    // Uses the reflected CRC-32 polynomial, as in zlib; the table is built at compile time.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

void PutBigEndian(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value >> 24);
  at[1] = static_cast<std::uint8_t>(value >> 16);
  at[2] = static_cast<std::uint8_t>(value >> 8);
  at[3] = static_cast<std::uint8_t>(value);
}

std::uint32_t GetBigEndian(const std::uint8_t* at) {
  return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) |
         at[3];
}

// The CRC of the image with its CRC field counted as four zero bytes.
std::uint32_t ImageCrc(const std::uint8_t* data, std::size_t size) {
  static constexpr std::uint8_t kZero[4] = {0, 0, 0, 0};
  // Both callers ensure size is at least the 16-byte header, so the last length cannot underflow.
  std::uint32_t crc = Crc32(data, kCrcAt);
  crc = Crc32(kZero, sizeof kZero, crc);
  return Crc32(data + kCrcAt + 4, size - kCrcAt - 4, crc);
}
}  // namespace

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc) {
  // Inverting on entry and exit lets a result be passed back as crc, so chained calls give the
  // same value as one call over the joined bytes.
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = kCrcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

bool IsSimRevision(std::string_view revision) {
  if (revision.size() != 4) return false;
  for (char c : revision) {
    // Only printable ASCII is allowed: "B100" passes, while "B10" and a text with a control
    // character fail.
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

std::vector<std::uint8_t> MakeSimImage(std::string_view revision, std::uint32_t size,
                                       std::uint32_t pattern) {
  if (!IsSimRevision(revision) || size < kSimImageHeaderSize) return {};
  std::vector<std::uint8_t> image(size);
  std::memcpy(image.data(), kMagic, 4);
  std::memcpy(image.data() + 4, revision.data(), 4);
  // The length field covers the whole image, header included.
  PutBigEndian(image.data() + 8, size);
  // xorshift32 filler; a zero state would stay zero.
  std::uint32_t x = pattern * 2654435761u + 0x9E3779B9u;
  if (x == 0) x = 1;
  for (std::size_t i = kSimImageHeaderSize; i < image.size(); ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // Each filler byte is the top byte of the state, so the same arguments always give the same
    // image.
    image[i] = static_cast<std::uint8_t>(x >> 24);
  }
  PutBigEndian(image.data() + kCrcAt, ImageCrc(image.data(), image.size()));
  return image;
}

bool SimImageRevision(const std::uint8_t* data, std::size_t size, char revision[4]) {
  if (data == nullptr || size < kSimImageHeaderSize) return false;
  if (std::memcmp(data, kMagic, 4) != 0) return false;
  // A buffer longer or shorter than the recorded length fails, even by one byte.
  if (GetBigEndian(data + 8) != size) return false;
  if (GetBigEndian(data + kCrcAt) != ImageCrc(data, size)) return false;
  const std::string_view text(reinterpret_cast<const char*>(data + 4), 4);
  if (!IsSimRevision(text)) return false;
  std::memcpy(revision, data + 4, 4);
  return true;
}

}  // namespace tarvo::sim
