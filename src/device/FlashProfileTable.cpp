#include "device/FlashProfileTable.h"

#include "device/AtapiDevice.h"

namespace tarvo {

int AtapiDevice::FindProfile(const std::uint8_t id[4]) {
  // First match wins; all four bytes count, since many chips share bytes 0-1.
  for (int row = 0; row < kFlashProfileRows; ++row) {
    const std::uint8_t* entry = kFlashProfileTable[row];
    if (entry[0] == id[0] && entry[1] == id[1] && entry[2] == id[2] && entry[3] == id[3]) {
      return row;
    }
  }
  return -1;
}

std::uint16_t AtapiDevice::ProfileLength(int row) {
  if (row < 0 || row >= kFlashProfileRows) return 0;
  return ProfileRowLength(row);
}

}  // namespace tarvo
