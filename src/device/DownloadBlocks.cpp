#include <cstring>

#include "device/AtapiDevice.h"

namespace tarvo {

namespace {
constexpr std::int32_t kVendorBlockSize = 4096;
constexpr int kDownloadPasses = 3;
}  // namespace

bool AtapiDevice::DownloadBlocks(const std::uint8_t* image, std::int32_t size) {
  // Only whole blocks: a tail shorter than a block would never be sent, yet
  // the closing command would still commit the full size as if it had been.
  if (image == nullptr || size <= 0 || size % kVendorBlockSize != 0) return false;
  if (outBuffer == nullptr) return false;

  // Outcomes unexamined: a drive that did not enter download mode fails the
  // first block write anyway.
  VendorBegin();
  VendorBegin();

  const std::int32_t blocks = size / kVendorBlockSize;
  bool passOk = false;
  for (int pass = 0; pass < kDownloadPasses && !passOk; ++pass) {
    passOk = true;
    progress.StartPass(static_cast<std::uint32_t>(blocks));
    for (std::int32_t b = 0; b < blocks; ++b) {
      const std::uint32_t address = static_cast<std::uint32_t>(b) * kVendorBlockSize;
      std::memset(outBuffer, 0, kVendorBlockSize);
      std::memcpy(outBuffer, image + address, kVendorBlockSize);
      if (!VendorWriteBlock(address, kVendorBlockSize)) {
        passOk = false;
        break;
      }
      progress.BlocksDone(static_cast<std::uint32_t>(b + 1));
    }
  }
  if (!passOk) return false;
  progress.Enter(DownloadPhase::kCommitting);
  return VendorEnd(static_cast<std::uint32_t>(size));
}

}  // namespace tarvo
