#include <cstring>

#include "device/AtapiDevice.h"
#include "device/FlashProfileTable.h"
#include "device/ProfileBlob.h"
#include "platform/DeviceIo.h"

namespace tarvo {

namespace {
constexpr std::uint32_t kProfileClearBytes = 32768;
constexpr std::uint32_t kShortHeaderOffset = 0x80000;
constexpr std::uint8_t kShortHeaderControl = 0x00;
constexpr std::uint8_t kProfileControl = 0x7F;

// The drives with the chips of rows 2 to 4 take their profile as exactly the
// blob's length, header included: the blob's last bytes stay behind.
bool SendsBlobLengthOnly(int row) {
  return row >= 2 && row <= 4;
}
}  // namespace

bool AtapiDevice::ProfileDataKeptBack() {
  // Made-up bytes for a drive's controller may go to a simulated drive only.
  return kProfileBlobIsPlaceholder && !platform::Devices().Simulated();
}

bool AtapiDevice::CurrentDriveNeedsProfile() const {
  if (currentDrive < 0 || currentDrive >= kMaxDrives) return false;
  return FindProfile(drives[currentDrive].flashId) >= 0;
}

bool AtapiDevice::UploadFlashProfile() {
  // Without its buffers the object reaches no drive at all.
  if (inBuffer == nullptr || outBuffer == nullptr) return false;
  std::memset(outBuffer, 0, kProfileClearBytes);
  // The identification is read anew: the drive record's copy is from the scan.
  if (!ReadFlashId()) return false;
  const int row = FindProfile(inBuffer);
  if (row < 0) return false;
  if (ProfileDataKeptBack()) return false;
  std::uint32_t length = ProfileLength(row);
  if (length == 0) return false;

  const std::uint32_t header = ProfileHeaderSize(row);
  std::memcpy(outBuffer, kFlashProfileTable[row], header);
  std::memcpy(outBuffer + header, kProfileBlobArea + ProfileBlobOffset(row), length);
  // An odd blob goes out with one more byte: the zero of the cleared buffer.
  if (length % 2 != 0) ++length;

  const std::uint32_t transfer = SendsBlobLengthOnly(row) ? length : header + length;
  if (header == 4) return WriteBufferBlock(kShortHeaderOffset, transfer, kShortHeaderControl);
  return WriteBufferBlock(0, transfer, kProfileControl);
}

}  // namespace tarvo
