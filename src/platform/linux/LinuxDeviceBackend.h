// The machine's CD/DVD drives through the Linux kernel.
//
// The drives are the SCSI block devices of peripheral type 5 (/dev/srN),
// found through sysfs and listed in the order of their numbers. A drive's
// root is its short device name, "sr0" (for sr10 and above "s10", ..., since
// a drive record holds three characters); every listed root has the drive
// type kDriveCdrom. The address query answers the kernel's host, channel,
// id and lun. Commands go through the SG_IO ioctl.
//
// Opening a drive for commands needs CAP_SYS_RAWIO (the kernel refuses the
// download commands without it) and the device's permissions: without
// either the open fails with kErrorAccessDenied.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/DeviceIo.h"

namespace tarvo::platform {

class LinuxDeviceBackend final : public DeviceBackend {
 public:
  // The folders stand for /sys and /dev; `mayUseRawIo` tells whether the
  // process holds CAP_SYS_RAWIO (tests set both).
  LinuxDeviceBackend(std::string sysfs = "/sys", std::string dev = "/dev",
                     std::function<bool()> mayUseRawIo = {});
  ~LinuxDeviceBackend() override;

  std::uint32_t GetLogicalDriveStrings(std::uint32_t bufferLength, char* buffer) override;
  std::uint32_t GetDriveType(const char* root) override;
  DeviceHandle OpenDriveDevice(const char* root, std::uint32_t* error) override;
  void CloseDevice(DeviceHandle handle) override;
  bool ScsiPassThrough(DeviceHandle handle, SptdRequest* request) override;
  bool GetScsiAddress(DeviceHandle handle, ScsiAddress* address) override;

  // sr numbers of the CD/DVD drives, ascending.
  std::vector<int> DriveNumbers() const;
  static std::string RootOf(int number);
  static int NumberOf(const char* root);  // -1 when the root names no drive

  // errno of a failed open -> system error code.
  static std::uint32_t OpenErrorCode(int error);

 private:
  bool IsCdDrive(int number) const;

  const std::string sysfs_;
  const std::string dev_;
  const std::function<bool()> mayUseRawIo_;
  std::mutex mutex_;
  std::map<DeviceHandle, int> open_;  // handle -> sr number
};

}  // namespace tarvo::platform
