// One slot of the drive table: a detected CD/DVD drive and the verdicts of the
// firmware constraint rules about it.
#pragma once

#include <cstdint>

namespace tarvo {

// How the scan's identification pass went for a drive (DriveRecord::scanState).
// A cleared record reads as not opened.
enum ScanState : std::uint8_t {
  kScanNotOpened = 0,  // the device could not be opened for commands
  kScanNotReady = 1,   // its unit attention never cleared: not asked who it is
  kScanSilent = 2,     // none of its inquiries was answered
  kScanAnswered = 3,   // an inquiry answered with its texts
};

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
  std::uint8_t scanState;  // ScanState, written by the scan
};

// True when the drive's identity was read: its vendor or its product text
// holds something other than blanks. A drive that never answered its
// inquiry keeps empty texts and is not identified either; the package's
// rules never accept such a drive.
inline bool IdentityRead(const DriveRecord& r) {
  auto filled = [](const char* text, int size) {
    for (int i = 0; i < size && text[i] != '\0'; ++i)
      if (text[i] != ' ') return true;
    return false;
  };
  return filled(r.vendor, static_cast<int>(sizeof r.vendor)) ||
         filled(r.product, static_cast<int>(sizeof r.product));
}

inline constexpr int kMaxDrives = 16;

}  // namespace tarvo
