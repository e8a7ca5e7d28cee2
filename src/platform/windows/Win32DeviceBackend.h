// The machine's CD/DVD drives on Windows.
//
// The drive roots and their types come from GetLogicalDriveStringsA and
// GetDriveTypeA. A drive is opened as the device "\\.\" followed by its
// letter and colon (CreateFileA, read-write, shared, existing); commands go
// through DeviceIoControl with IOCTL_SCSI_PASS_THROUGH_DIRECT and the address
// through IOCTL_SCSI_GET_ADDRESS. The request records are the published ones,
// so they are handed to the system as they are. Opening a drive for
// pass-through needs administrator rights; without them the open fails with
// the access-denied code 5.
#pragma once

#include <string>

#include "platform/DeviceIo.h"
#include "platform/windows/DeviceIoApi.h"

namespace tarvo::platform::win32 {

class Win32DeviceBackend final : public DeviceBackend {
 public:
  explicit Win32DeviceBackend(const DeviceIoApi& api = SystemDeviceIoApi());

  std::uint32_t GetLogicalDriveStrings(std::uint32_t bufferLength, char* buffer) override;
  std::uint32_t GetDriveType(const char* root) override;
  DeviceHandle OpenDriveDevice(const char* root, std::uint32_t* error) override;
  void CloseDevice(DeviceHandle handle) override;
  bool ScsiPassThrough(DeviceHandle handle, SptdRequest* request) override;
  bool GetScsiAddress(DeviceHandle handle, ScsiAddress* address) override;

  // "\\.\" and the first two characters of the root: "E:\" -> "\\.\E:".
  static std::string DeviceName(const char* root);

 private:
  const DeviceIoApi& api_;
};

}  // namespace tarvo::platform::win32
