// Identifying the current drive by inquiry.
#include <cstring>

#include "device/AtapiDevice.h"
#include "platform/Clock.h"

namespace tarvo {

namespace {
constexpr int kReidentifyAttempts = 1000;
// Failing inquiries come back at once; a drive whose every inquiry waits for
// its time-out must not hold the program for a thousand of them.
constexpr std::int64_t kReidentifyNs = 60'000'000'000;
}  // namespace

bool AtapiDevice::InquireIdentity() {
  std::memset(vendor, 0, sizeof vendor);
  std::memset(product, 0, sizeof product);
  std::memset(revision, 0, sizeof revision);
  std::memset(vendorInfo, 0, sizeof vendorInfo);
  if (!Inquiry(0, 0, 0, 96, 0)) return false;
  std::memcpy(vendor, inBuffer + 8, 8);
  std::memcpy(product, inBuffer + 16, 16);
  std::memcpy(revision, inBuffer + 32, 4);
  std::memcpy(vendorInfo, inBuffer + 36, 16);
  for (int i = 8; i < 32; ++i)
    if (inBuffer[i]) return true;
  return false;
}

bool AtapiDevice::Reidentify() {
  bool identified = false;
  const std::int64_t start = platform::NowNs();
  for (int attempt = 0; attempt < kReidentifyAttempts && !identified; ++attempt) {
    if (attempt > 0 && platform::NowNs() - start >= kReidentifyNs) break;
    identified = InquireIdentity();
  }
  if (!identified) return false;
  if (currentDrive < 0 || currentDrive >= kMaxDrives) return true;
  DriveRecord& d = drives[currentDrive];
  std::memset(d.displayName, 0, sizeof d.displayName);
  std::memcpy(d.displayName, vendor, 8);
  std::memcpy(d.displayName + 8, product, 16);
  std::memcpy(d.vendor, vendor, sizeof d.vendor);
  std::memcpy(d.product, product, sizeof d.product);
  std::memcpy(d.revision, revision, sizeof d.revision);
  std::memcpy(d.vendorInfo, vendorInfo, sizeof d.vendorInfo);
  d.scanState = kScanAnswered;
  return true;
}

}  // namespace tarvo
