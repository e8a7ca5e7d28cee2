#include <cstring>

#include "device/AtapiDevice.h"

namespace tarvo {

namespace {
constexpr std::int32_t kBufferBlockSize = 2048;
constexpr int kDownloadPasses = 3;
constexpr std::uint32_t kDownloadTimeoutSeconds = 108000;
constexpr int kReadyLimitSeconds = 60;
constexpr double kCommitPauseSeconds = 3.0;
constexpr std::uint8_t kDataControl = 0x00;
constexpr std::uint8_t kCommitControl = 0x80;
constexpr std::uint8_t kCommitBootCodeControl = 0xA0;
// The buffer commands carry a 24-bit offset.
constexpr std::int32_t kMaxVerifiedImage = 0x1000000;

// Only whole blocks: a tail shorter than a block would never be written, yet
// the commit would program the image without it.
bool WholeBlocks(const std::uint8_t* image, std::int32_t size) {
  return image != nullptr && size > 0 && size <= kMaxVerifiedImage && size % kBufferBlockSize == 0;
}
}  // namespace

bool AtapiDevice::DownloadVerified(const std::uint8_t* image, std::int32_t size, bool bootCode) {
  if (!WholeBlocks(image, size) || inBuffer == nullptr || outBuffer == nullptr) return false;
  // Without real profile data a real drive whose chip needs a profile is not
  // touched at all.
  if (ProfileDataKeptBack() && CurrentDriveNeedsProfile()) {
    progress.Enter(DownloadPhase::kProfile);
    return false;
  }

  SetTimeout(kDownloadTimeoutSeconds);
  // Readiness, stop and profile are best effort: a drive that missed one of
  // them fails in the block passes or the commit, which decide the result.
  progress.Enter(DownloadPhase::kIdentify);
  WaitReady(kReadyLimitSeconds);
  StopUnit();
  progress.Enter(DownloadPhase::kProfile);
  UploadFlashProfile();
  // The identification read just now, not the scan's, names the chip; without
  // its profile the drive would program the image blind.
  if (ProfileDataKeptBack() && FindProfile(inBuffer) >= 0) return false;

  if (!WriteAndVerify(image, size)) return false;
  // The drive needs a moment with the whole image before it is committed.
  progress.Enter(DownloadPhase::kCommitting);
  Pause(kCommitPauseSeconds);
  return WriteBufferBlock(0, 0, bootCode ? kCommitBootCodeControl : kCommitControl);
}

bool AtapiDevice::WriteAndVerify(const std::uint8_t* image, std::int32_t size) {
  if (!WholeBlocks(image, size) || inBuffer == nullptr || outBuffer == nullptr) return false;

  const std::int32_t blocks = size / kBufferBlockSize;
  for (int pass = 0; pass < kDownloadPasses; ++pass) {
    bool passOk = true;
    progress.StartPass(static_cast<std::uint32_t>(blocks));
    for (std::int32_t b = 0; b < blocks && passOk; ++b) {
      const std::uint32_t offset = static_cast<std::uint32_t>(b) * kBufferBlockSize;
      std::memset(outBuffer, 0, kBufferBlockSize);
      std::memset(inBuffer, 0, kBufferBlockSize);
      std::memcpy(outBuffer, image + offset, kBufferBlockSize);
      passOk = WriteBufferBlock(offset, kBufferBlockSize, kDataControl) &&
               ReadBufferBlock(offset, kBufferBlockSize) &&
               std::memcmp(inBuffer, outBuffer, kBufferBlockSize) == 0;
      if (passOk) progress.BlocksDone(static_cast<std::uint32_t>(b + 1));
    }
    if (passOk) return true;
  }
  return false;
}

}  // namespace tarvo
