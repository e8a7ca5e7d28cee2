// Identifying the current drive by inquiry.
#include <cstring>

#include "device/AtapiDevice.h"

namespace tarvo {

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
  for (int attempt = 0; attempt < 1000 && !identified; ++attempt) identified = InquireIdentity();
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
  return true;
}

}  // namespace tarvo
