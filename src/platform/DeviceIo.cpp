#include "platform/DeviceIo.h"

#include <atomic>

namespace tarvo::platform {

namespace {

// Without a backend the machine looks like one without drives.
class NoDevices final : public DeviceBackend {
 public:
  std::uint32_t GetLogicalDriveStrings(std::uint32_t, char*) override { return 0; }
  std::uint32_t GetDriveType(const char*) override { return kDriveNoRootDir; }
  DeviceHandle OpenDriveDevice(const char*, std::uint32_t* error) override {
    if (error) *error = kErrorFileNotFound;
    return kInvalidDeviceHandle;
  }
  void CloseDevice(DeviceHandle) override {}
  bool ScsiPassThrough(DeviceHandle, SptdRequest*) override { return false; }
  bool GetScsiAddress(DeviceHandle, ScsiAddress*) override { return false; }
};

NoDevices g_none;
std::atomic<DeviceBackend*> g_backend{nullptr};

}  // namespace

void SetDeviceBackend(DeviceBackend* backend) {
  g_backend.store(backend);
}

DeviceBackend& Devices() {
  DeviceBackend* b = g_backend.load();
  return b ? *b : g_none;
}

}  // namespace tarvo::platform
