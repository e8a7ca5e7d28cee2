// The flash chip profiles the drive needs before it can program its flash:
// 28 rows of identification and blob length, the group of each row, and where
// each row's blob lies in the blob area.
#pragma once

#include <cstdint>

namespace tarvo {

inline constexpr int kFlashProfileRows = 28;
inline constexpr std::uint32_t kProfileBlobAreaSize = 20728;

// Bytes 0-3: the flash identification (as in ReadFlashId reply bytes 0-3);
// bytes 4-5: the length of the row's blob, big-endian. Searched in row order.
inline constexpr std::uint8_t kFlashProfileTable[kFlashProfileRows][6] = {
    {0xDA, 0xC8, 0x00, 0x00, 0x01, 0x3A},  //  0 Winbond
    {0xBF, 0xB4, 0x00, 0x00, 0x01, 0xC4},  //  1 SST
    {0xBF, 0xD6, 0x00, 0x01, 0x05, 0x00},  //  2 SST
    {0xBF, 0xB6, 0x00, 0x01, 0x05, 0x00},  //  3 SST
    {0x37, 0x8C, 0x00, 0x01, 0x05, 0x00},  //  4 AMIC
    {0xBF, 0xD7, 0x00, 0x03, 0x03, 0xE6},  //  5 SST
    {0x37, 0x0D, 0x00, 0x02, 0x03, 0x1C},  //  6 AMIC
    {0xBF, 0xB6, 0x00, 0x02, 0x02, 0xB6},  //  7 SST
    {0xBF, 0xD6, 0x00, 0x02, 0x02, 0xB6},  //  8 SST
    {0xDA, 0xB5, 0x00, 0x02, 0x02, 0xBA},  //  9 Winbond
    {0xDA, 0xB5, 0x00, 0x01, 0x05, 0x00},  // 10 Winbond
    {0xBF, 0xD7, 0x00, 0x04, 0x03, 0x56},  // 11 SST
    {0xC2, 0xB6, 0x00, 0x03, 0x03, 0x3E},  // 12 MXIC
    {0xDA, 0x46, 0x00, 0x03, 0x02, 0xE6},  // 13 Winbond
    {0x37, 0xB5, 0x00, 0x03, 0x03, 0xB2},  // 14 AMIC
    {0xC2, 0xB6, 0x00, 0x07, 0x03, 0x1E},  // 15 MXIC
    {0xDA, 0x46, 0x00, 0x07, 0x02, 0xC6},  // 16 Winbond
    {0x37, 0xB5, 0x00, 0x04, 0x03, 0xAE},  // 17 AMIC
    {0x37, 0xB5, 0x00, 0x07, 0x03, 0x22},  // 18 AMIC
    {0x9D, 0x3E, 0x00, 0x04, 0x03, 0xDA},  // 19 PMC
    {0xDA, 0xB6, 0x00, 0x07, 0x02, 0xF2},  // 20 Winbond
    {0xBF, 0xD8, 0x00, 0x05, 0x04, 0xD2},  // 21 SST
    {0x01, 0x37, 0x00, 0x05, 0x04, 0xD2},  // 22 AMD
    {0xC2, 0x37, 0x00, 0x05, 0x04, 0xD2},  // 23 MXIC
    {0xC2, 0x38, 0x00, 0x05, 0x04, 0xD2},  // 24 MXIC
    {0xBF, 0xD8, 0x00, 0x06, 0x04, 0x36},  // 25 SST
    {0x01, 0x37, 0x00, 0x06, 0x04, 0x62},  // 26 AMD
    {0xC2, 0x37, 0x00, 0x06, 0x04, 0x72},  // 27 MXIC
};

// Consecutive rows with the same group share one blob.
inline constexpr std::uint32_t kProfileGroupTable[kFlashProfileRows] = {
    0,  1,  2,  2,  3,  4,  5,  6,  6,  7,  8,  9,  10, 11,
    12, 13, 14, 15, 16, 17, 18, 19, 19, 19, 19, 20, 21, 22,
};

constexpr std::uint16_t ProfileRowLength(int row) {
  return static_cast<std::uint16_t>((kFlashProfileTable[row][4] << 8) | kFlashProfileTable[row][5]);
}

// The blobs lie back to back, one per group: a row that starts a new group
// moves past the previous row's blob, a row that repeats its predecessor's
// group reuses that blob.
constexpr std::uint32_t ProfileBlobOffset(int row) {
  std::uint32_t offset = 0;
  for (int i = 1; i <= row; ++i) {
    if (kProfileGroupTable[i] != kProfileGroupTable[i - 1]) offset += ProfileRowLength(i - 1);
  }
  return offset;
}

// The chips of rows 0 and 1 take a 4-byte header (the identification alone) at
// buffer offset 0x80000 with control 0x00; all others a 6-byte header (the
// identification and the length) at offset 0 with control 0x7F.
constexpr std::uint32_t ProfileHeaderSize(int row) {
  return row < 2 ? 4 : 6;
}

static_assert(ProfileBlobOffset(kFlashProfileRows - 1) + ProfileRowLength(kFlashProfileRows - 1) ==
                  kProfileBlobAreaSize,
              "the last blob must end where the blob area ends");

}  // namespace tarvo
