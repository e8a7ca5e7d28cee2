// Passes every device call to the simulated machine with allocation counting
// paused: what the simulated drive does on its side of the cable (its command
// log, its trace line) is not the host's doing.
#pragma once

#include "AllocationCounter.h"
#include "platform/DeviceIo.h"

namespace tarvo::bench {

class DriveSideBackend final : public platform::DeviceBackend {
 public:
  explicit DriveSideBackend(platform::DeviceBackend& inner) : inner_(inner) {}

  std::uint32_t GetLogicalDriveStrings(std::uint32_t bufferLength, char* buffer) override {
    AllocationCounter::Paused paused;
    return inner_.GetLogicalDriveStrings(bufferLength, buffer);
  }
  std::uint32_t GetDriveType(const char* root) override {
    AllocationCounter::Paused paused;
    return inner_.GetDriveType(root);
  }
  platform::DeviceHandle OpenDriveDevice(const char* root, std::uint32_t* error) override {
    AllocationCounter::Paused paused;
    return inner_.OpenDriveDevice(root, error);
  }
  void CloseDevice(platform::DeviceHandle handle) override {
    AllocationCounter::Paused paused;
    inner_.CloseDevice(handle);
  }
  bool ScsiPassThrough(platform::DeviceHandle handle, platform::SptdRequest* request) override {
    AllocationCounter::Paused paused;
    return inner_.ScsiPassThrough(handle, request);
  }
  bool GetScsiAddress(platform::DeviceHandle handle, platform::ScsiAddress* address) override {
    AllocationCounter::Paused paused;
    return inner_.GetScsiAddress(handle, address);
  }
  bool Simulated() const override { return inner_.Simulated(); }

 private:
  platform::DeviceBackend& inner_;
};

}  // namespace tarvo::bench
