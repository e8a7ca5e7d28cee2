// A device backend that passes every call to another one and emits each
// pass-through command as a "cdb" trace line, in the same form as the
// simulated drives do. Used to watch real drives.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "platform/DeviceIo.h"

namespace tarvo::sim {

class TracingBackend final : public platform::DeviceBackend {
 public:
  explicit TracingBackend(platform::DeviceBackend& inner) : inner_(inner) {}

  std::uint32_t GetLogicalDriveStrings(std::uint32_t bufferLength, char* buffer) override;
  std::uint32_t GetDriveType(const char* root) override;
  platform::DeviceHandle OpenDriveDevice(const char* root, std::uint32_t* error) override;
  void CloseDevice(platform::DeviceHandle handle) override;
  bool ScsiPassThrough(platform::DeviceHandle handle, platform::SptdRequest* request) override;
  bool GetScsiAddress(platform::DeviceHandle handle, platform::ScsiAddress* address) override;
  bool Simulated() const override { return inner_.Simulated(); }

 private:
  platform::DeviceBackend& inner_;
  std::mutex mutex_;
  std::map<platform::DeviceHandle, std::string> names_;  // handle -> root
};

}  // namespace tarvo::sim
