// One slot of the drive table: a detected CD/DVD drive and the verdicts of the
// firmware constraint rules about it.
#pragma once

#include <cstdint>

namespace tarvo {

struct DriveRecord {
  char displayName[32];  // 8 vendor + 16 product characters, then zeros
  char vendor[9];
  char product[17];
  char revision[5];
  char vendorInfo[17];
  char rootPath[4];  // drive root with its terminating zero; empty via ASPI
  std::uint8_t flashId[4];
  std::int16_t adapter;
  std::int16_t target;
  std::int16_t lun;
  std::int16_t path;
  std::uint8_t present;
  std::uint8_t matched;
  std::uint8_t viaAspi;
  std::uint16_t imageIndex;
  std::uint16_t alreadyCurrent;
};

inline constexpr int kMaxDrives = 16;

}  // namespace tarvo
